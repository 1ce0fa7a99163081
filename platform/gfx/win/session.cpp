#include "platform/gfx/session.h"

#include "platform/gfx/win/scratch.h"

namespace gfx {

// GDI+ version 1; the status is not looked at, as every later call's is not: a failed start
// leaves drawing calls that do nothing.
GraphicsSession::GraphicsSession()
{
    ULONG_PTR token = 0;
    gdip::StartupInput const input;
    gdip::GdiplusStartup(&token, &input, nullptr);
    m_token = token;
}

GraphicsSession::~GraphicsSession()
{
    detail::TheScratch().release_gdiplus();   // made again by the next drawing, if GDI+ still runs
    if (m_token)
        gdip::GdiplusShutdown(m_token);
}

}
