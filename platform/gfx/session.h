#pragma once
// The drawing backend's run-time, held by the platform from its start-up to its shut-down:
// drawing and PNG files need one to exist. Sessions may nest; the run-time stops with the last.

#include <cstdint>

namespace gfx {

class GraphicsSession {
public:
    GraphicsSession();
    ~GraphicsSession();
    GraphicsSession(GraphicsSession const&) = delete;
    GraphicsSession& operator=(GraphicsSession const&) = delete;

private:
    [[maybe_unused]] uintptr_t m_token = 0;   // what the backend's start answered, for its stop (the cairo one keeps none)
};

}
