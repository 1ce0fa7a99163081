/* Whole-process figures of one GUI command on the X server named by DISPLAY.
 *
 *   map_timer [--timeout S] [--settle S] [--idle S] [--then SCRIPT] [--strace FILE] [--wrapped]
 *             [--unmanaged] -- COMMAND [ARGS...]
 *
 * Start-up: the root window's substructure notifications are selected before the fork, so the
 * first MapNotify of a top-level window (a child of the root that is not override-redirect) is
 * an event that wakes this program; nothing is polled. With --unmanaged an override-redirect
 * window larger than 1 x 1 counts too: Wine maps a program's windows so when no window manager
 * runs, beside hidden 1 x 1 windows of its own. The clock starts right before fork and
 * exec and stops when that event arrives.
 *
 * With --idle S, the process then stays up: after --settle seconds (default 1) its CPU time
 * (utime + stime of all its threads, /proc/PID/stat) and context switches (/proc/PID/task/ * /
 * status) are counted over S seconds, and the shared libraries it maps (/proc/PID/maps) counted.
 * This is the one place where a program's idleness is measured: scripts/measure and
 * scripts/idle-cpu both read it from here. With --then, the shell SCRIPT runs once the window is
 * mapped, before the settling, with PID and WID (the window mapped) in its environment. With
 * --strace, a second stretch of S seconds follows under `strace -f -c -p PID -o FILE`, whose
 * summary of system calls an idle program leaves (almost) empty.
 * With --wrapped, COMMAND is a wrapper such as `/usr/bin/time -v -o FILE` that runs the real
 * program as its only child; the figures are that child's, and the child is the one ended, so
 * the wrapper reports on it.
 *
 * A --settle given without --idle keeps the process up that long after mapping all the same, so
 * that what it does once its window is shown counts in its memory.
 *
 * Output, one "key value" per line: mapped_ms, pid, window, and with --idle also idle_s,
 * idle_ticks, hz, idle_switches, threads, libs, and mesa_gl (1 when Mesa's GL is mapped: libLLVM
 * or a *_dri.so driver); last peak_rss_kb, the most memory the program has had resident (VmHWM)
 * at the moment it is ended, absent when the system does not tell. Then the program is ended
 * (SIGTERM, SIGKILL after 2 s) and reaped.
 * Exit status: 0 measured, 1 the command ended or failed before mapping a window, or while it
 * was measured, or the --then script or strace failed, 2 no window within --timeout (default
 * 30 s), 3 bad usage or no X server.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>

#include <errno.h>
#include <fcntl.h>
#include <glob.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static int child_pipe[2] = { -1, -1 };

static void on_child(int sig)
{
    (void)sig;
    int saved = errno;
    ssize_t ignored = write(child_pipe[1], "c", 1);
    (void)ignored;
    errno = saved;
}

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int usage(void)
{
    fprintf(stderr, "usage: map_timer [--timeout S] [--settle S] [--idle S] [--then SCRIPT] [--strace FILE]"
                    " [--wrapped] [--unmanaged] -- COMMAND [ARGS...]\n");
    return 3;
}

/* Whether a window is more than a 1 x 1 helper; a window already gone is not. */
static int larger_than_a_pixel(Display* dpy, Window window)
{
    XWindowAttributes a;
    return XGetWindowAttributes(dpy, window, &a) && (a.width > 1 || a.height > 1);
}

/* The wrapper's child: the first pid in /proc/PID/task/PID/children. 0 while there is none. */
static pid_t only_child(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task/%d/children", (int)pid, (int)pid);
    FILE* f = fopen(path, "r");
    if (!f)
        return 0;
    int child = 0;
    if (fscanf(f, "%d", &child) != 1)
        child = 0;
    fclose(f);
    return child;
}

/* /proc/PID/WHAT opened for reading; NULL if the process is gone. */
static FILE* open_proc(pid_t pid, char const* what)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/%s", (int)pid, what);
    return fopen(path, "r");
}

/* utime + stime of the whole process, in clock ticks; -1 if it is gone. */
static long long cpu_ticks(pid_t pid)
{
    char buf[4096];
    FILE* f = open_proc(pid, "stat");
    if (!f)
        return -1;
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    char* p = strrchr(buf, ')');          /* the command name may hold blanks */
    if (!p)
        return -1;
    unsigned long long utime = 0, stime = 0;
    /* after ")": state(3) ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime(14) stime(15) */
    if (sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
        return -1;
    return (long long)(utime + stime);
}

/* Context switches of every thread, and the number of threads. */
static long long switches(pid_t pid, int* threads)
{
    char pattern[64];
    snprintf(pattern, sizeof pattern, "/proc/%d/task/*/status", (int)pid);
    glob_t found;
    if (glob(pattern, 0, NULL, &found) != 0)
        return -1;
    long long total = 0;
    for (size_t t = 0; t < found.gl_pathc; ++t) {
        FILE* f = fopen(found.gl_pathv[t], "r");
        if (!f)
            continue;                       /* a thread that just ended */
        char line[256];
        while (fgets(line, sizeof line, f)) {
            long long v;
            if (sscanf(line, "voluntary_ctxt_switches: %lld", &v) == 1 ||
                sscanf(line, "nonvoluntary_ctxt_switches: %lld", &v) == 1)
                total += v;
        }
        fclose(f);
    }
    *threads = (int)found.gl_pathc;
    globfree(&found);
    return total;
}

/* Mesa's GL: its LLVM, or a DRI driver such as swrast_dri.so, is worth tens of megabytes and
 * tens of milliseconds, so a figure of a program that loaded it says so. */
static int is_mesa_gl(char const* base)
{
    size_t const n = strlen(base);
    return strncmp(base, "libLLVM", 7) == 0 || (n > 7 && strcmp(base + n - 7, "_dri.so") == 0);
}

/* VmHWM of /proc/PID/status in KiB, -1 when it cannot be read. */
static long peak_rss_kb(pid_t pid)
{
    FILE* f = open_proc(pid, "status");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "VmHWM: %ld kB", &kb) == 1)
            break;
    fclose(f);
    return kb;
}

/* Distinct shared objects among the mapped files; *gl tells whether Mesa's GL is among them. */
static int shared_libraries(pid_t pid, int* gl)
{
    FILE* f = open_proc(pid, "maps");
    if (!f)
        return -1;
    char line[4096];
    char** seen = NULL;
    int count = 0;
    while (fgets(line, sizeof line, f)) {
        char* file = strchr(line, '/');
        if (!file)
            continue;
        file[strcspn(file, "\n")] = 0;
        char const* base = strrchr(file, '/') + 1;
        char const* so = strstr(base, ".so");
        if (!so || (so[3] != 0 && so[3] != '.'))
            continue;
        int known = 0;
        for (int i = 0; i < count && !known; ++i)
            known = strcmp(seen[i], file) == 0;
        if (known)
            continue;
        *gl = *gl || is_mesa_gl(base);
        seen = realloc(seen, (count + 1) * sizeof *seen);
        seen[count++] = strdup(file);
    }
    fclose(f);
    for (int i = 0; i < count; ++i)
        free(seen[i]);
    free(seen);
    return count;
}

static void sleep_s(double s)
{
    struct timespec t = { (time_t)s, (long)((s - (time_t)s) * 1e9) };
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

/* Runs a program with the given words to its end, interrupted after stop_after_s seconds when
 * that is above 0; its output goes to stderr, so that ours stays the figures alone. Its wait
 * status, or -1 when it could not be started. */
static int run_to_end(char* const words[], double stop_after_s)
{
    pid_t const pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(words[0], words);
        fprintf(stderr, "map_timer: cannot run %s: %s\n", words[0], strerror(errno));
        _exit(127);
    }
    if (stop_after_s > 0) {
        sleep_s(stop_after_s);
        kill(pid, SIGINT);                  /* strace writes its summary when interrupted */
    }
    int status;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

/* The --then script, with the program's PID and its window's WID in its environment. */
static int run_then(char const* script, pid_t target, Window window)
{
    char pid_text[32], window_text[32];
    snprintf(pid_text, sizeof pid_text, "%d", (int)target);
    snprintf(window_text, sizeof window_text, "%lu", (unsigned long)window);
    setenv("PID", pid_text, 1);
    setenv("WID", window_text, 1);
    char* const words[] = { "sh", "-c", (char*)script, NULL };
    return run_to_end(words, 0) == 0;
}

/* A stretch of S seconds under strace, its summary of system calls written to FILE. */
static int run_strace(char const* file, pid_t target, double s)
{
    char pid_text[32];
    snprintf(pid_text, sizeof pid_text, "%d", (int)target);
    char* const words[] = { "strace", "-f", "-c", "-p", pid_text, "-o", (char*)file, NULL };
    int const status = run_to_end(words, s);
    return status >= 0 && ((WIFEXITED(status) && WEXITSTATUS(status) == 0) ||
                           (WIFSIGNALED(status) && WTERMSIG(status) == SIGINT));
}

static void end_process(pid_t target, pid_t child)
{
    kill(target, SIGTERM);
    double const deadline = now_ms() + 2000;
    while (now_ms() < deadline) {
        if (waitpid(child, NULL, WNOHANG) == child)
            return;
        if (target != child && kill(target, 0) != 0) {
            /* the real program is gone; its wrapper writes its report and ends */
            if (waitpid(child, NULL, 0) == child)
                return;
        }
        usleep(10000);
    }
    kill(target, SIGKILL);
    if (target != child) {
        usleep(100000);
        if (waitpid(child, NULL, WNOHANG) == child)
            return;
        kill(child, SIGKILL);
    }
    waitpid(child, NULL, 0);
}

int main(int argc, char** argv)
{
    double timeout_s = 30, settle_s = 1, idle_s = 0;
    char const* then = NULL;
    char const* strace_file = NULL;
    int wrapped = 0, unmanaged = 0, settle_given = 0, i = 1;
    for (; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        } else if (strcmp(argv[i], "--wrapped") == 0) {
            wrapped = 1;
        } else if (strcmp(argv[i], "--unmanaged") == 0) {
            unmanaged = 1;
        } else if (i + 1 < argc && strcmp(argv[i], "--timeout") == 0) {
            timeout_s = atof(argv[++i]);
        } else if (i + 1 < argc && strcmp(argv[i], "--settle") == 0) {
            settle_s = atof(argv[++i]);
            settle_given = 1;
        } else if (i + 1 < argc && strcmp(argv[i], "--idle") == 0) {
            idle_s = atof(argv[++i]);
        } else if (i + 1 < argc && strcmp(argv[i], "--then") == 0) {
            then = argv[++i];
        } else if (i + 1 < argc && strcmp(argv[i], "--strace") == 0) {
            strace_file = argv[++i];
        } else {
            return usage();
        }
    }
    if (i >= argc)
        return usage();

    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "map_timer: cannot open the X display \"%s\"\n", XDisplayName(NULL));
        return 3;
    }
    Window const root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);
    int const xfd = ConnectionNumber(dpy);
    fcntl(xfd, F_SETFD, FD_CLOEXEC);

    if (pipe2(child_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return 3;
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_child;
    sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigaction(SIGCHLD, &sa, NULL);

    double const t0 = now_ms();
    pid_t const child = fork();
    if (child < 0)
        return 3;
    if (child == 0) {
        execvp(argv[i], argv + i);
        fprintf(stderr, "map_timer: cannot run %s: %s\n", argv[i], strerror(errno));
        _exit(127);
    }

    double mapped = -1;
    Window window = None;
    double const deadline = t0 + timeout_s * 1000;
    while (mapped < 0) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == MapNotify && ev.xmap.event == root
                && (!ev.xmap.override_redirect || (unmanaged && larger_than_a_pixel(dpy, ev.xmap.window)))) {
                mapped = now_ms() - t0;
                window = ev.xmap.window;
                break;
            }
        }
        if (mapped >= 0)
            break;
        int const left = (int)(deadline - now_ms());
        if (left <= 0) {
            end_process(child, child);
            fprintf(stderr, "map_timer: %s mapped no window within %g s\n", argv[i], timeout_s);
            return 2;
        }
        struct pollfd fds[2] = { { xfd, POLLIN, 0 }, { child_pipe[0], POLLIN, 0 } };
        if (poll(fds, 2, left) < 0 && errno != EINTR)
            return 3;
        if (fds[1].revents & POLLIN) {
            int status;
            if (waitpid(child, &status, WNOHANG) == child) {
                fprintf(stderr, "map_timer: %s ended before mapping a window (status %d)\n", argv[i], status);
                return 1;
            }
        }
    }
    printf("mapped_ms %.3f\n", mapped);

    pid_t target = child;
    if (wrapped) {
        for (int tries = 0; tries < 100 && !(target = only_child(child)); ++tries)
            usleep(10000);
        if (!target) {
            end_process(child, child);
            fprintf(stderr, "map_timer: the wrapper %s runs no program\n", argv[i]);
            return 1;
        }
    }
    printf("pid %d\nwindow %lu\n", (int)target, (unsigned long)window);
    fflush(stdout);

    if (then && !run_then(then, target, window)) {
        end_process(target, child);
        fprintf(stderr, "map_timer: the --then script failed\n");
        return 1;
    }
    if (idle_s > 0) {
        sleep_s(settle_s);
        int threads = 0;
        long long const t_before = cpu_ticks(target), s_before = switches(target, &threads);
        sleep_s(idle_s);
        long long const t_after = cpu_ticks(target), s_after = switches(target, &threads);
        int gl = 0;
        int const libs = shared_libraries(target, &gl);
        if (t_before < 0 || t_after < 0 || libs < 0) {
            end_process(target, child);
            fprintf(stderr, "map_timer: %s ended while idle\n", argv[i]);
            return 1;
        }
        printf("idle_s %g\nidle_ticks %lld\nhz %ld\nidle_switches %lld\nthreads %d\nlibs %d\nmesa_gl %d\n",
               idle_s, t_after - t_before, sysconf(_SC_CLK_TCK), s_after - s_before, threads, libs, gl);
        fflush(stdout);
        if (strace_file && !run_strace(strace_file, target, idle_s)) {
            end_process(target, child);
            fprintf(stderr, "map_timer: strace could not follow %s\n", argv[i]);
            return 1;
        }
    } else if (settle_given) {
        sleep_s(settle_s);
    }
    long const peak = peak_rss_kb(target);
    if (peak >= 0)
        printf("peak_rss_kb %ld\n", peak);
    fflush(stdout);
    end_process(target, child);
    XCloseDisplay(dpy);
    return 0;
}
