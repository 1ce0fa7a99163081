// Every test program holds the drawing run-time for its whole run, as the platform's start-up
// does for the program.

#include "platform/gfx/session.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class GraphicsRuntime : public ::testing::Environment {
public:
    void SetUp() override { m_session.emplace(); }
    void TearDown() override { m_session.reset(); }

private:
    std::optional<gfx::GraphicsSession> m_session;
};

::testing::Environment* const g_runtime = ::testing::AddGlobalTestEnvironment(new GraphicsRuntime);

}
