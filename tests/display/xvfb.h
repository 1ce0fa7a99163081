#pragma once
// Child processes for the tests that need real X clients, and an Xvfb of a test's own, started
// and stopped by its process id.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace {

// A child process that is ended (and reaped) when the test is done with it.
class Child {
public:
    Child() = default;
    // Runs argv with standard output into out_path (or discarded) and standard error discarded.
    // Descriptors the test opened without close-on-exec stay open in it.
    explicit Child(std::vector<std::string> const& argv, std::string const& out_path = "/dev/null")
    {
        m_pid = fork();
        if (m_pid == 0) {
            int const out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int const null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(out, 1);
            dup2(null, 2);
            std::vector<char*> args;
            for (auto const& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
    }
    Child(Child&& o) noexcept : m_pid(o.m_pid), m_status(o.m_status) { o.m_pid = -1; }
    Child& operator=(Child&& o) noexcept
    {
        std::swap(m_pid, o.m_pid);
        std::swap(m_status, o.m_status);
        return *this;
    }
    // Asked to end first, so that an X server removes its socket and lock; forced after 5 s.
    ~Child()
    {
        if (!running())
            return;
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 500 && running(); ++i)
            usleep(10000);
        if (running()) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    pid_t pid() const { return m_pid; }
    // Reaps the child if it has ended; answers whether it still runs.
    bool running()
    {
        if (m_pid <= 0)
            return false;
        if (waitpid(m_pid, &m_status, WNOHANG) == m_pid)
            m_pid = -1;
        return m_pid > 0;
    }
    int exit_code() const { return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1; }

private:
    pid_t m_pid = -1;
    int m_status = 0;
};

// Starts an Xvfb on a free display with the options given; answers its DISPLAY (":N"), or
// nothing when it did not report one within 15 s. Xvfb picks the display itself and writes its
// number once it takes connections.
inline std::string StartXvfb(Child& xvfb, std::vector<std::string> const& options)
{
    using Clock = std::chrono::steady_clock;
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    std::vector<std::string> argv{"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp"};
    argv.insert(argv.end(), options.begin(), options.end());
    xvfb = Child(argv);
    close(fds[1]);
    std::string number;
    auto const deadline = Clock::now() + std::chrono::seconds(15);
    for (char ch = 0; ch != '\n';) {
        pollfd p{fds[0], POLLIN, 0};
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0 || ::read(fds[0], &ch, 1) != 1)
            break;
        if (ch != '\n')
            number += ch;
    }
    close(fds[0]);
    return number.empty() ? std::string() : ":" + number;
}

}
