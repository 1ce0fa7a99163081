#include "platform/gfx/session.h"

namespace gfx {

// cairo and fontconfig start themselves on first use and need no stop.
GraphicsSession::GraphicsSession() = default;
GraphicsSession::~GraphicsSession() = default;

}
