// The duel relay: listens on UDP (61111 unless --port says otherwise) until
// SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "NetWork/RelayServer.h"

namespace {
// Shared between the signal handler and the main loop; volatile sig_atomic_t is what a handler may
// portably write, so the handler sets it and leaves the shutdown work to main.
volatile std::sig_atomic_t s_stop = 0;

void onSignal(int) {
    s_stop = 1;
}

int usage(const char* program) {
    std::fprintf(
        stderr, "usage: %s [--port N] [--bind HOST] [--max-rooms N] [--timeout-ms N] [--max-per-address N]\n",
        program);
    return 2;
}

// Accepts a decimal number within low..high, both included, and leaves value untouched on failure.
// "80x" stops at the x and is refused; a number too big for long is clamped by strtol and then
// fails the range check.
bool readInt(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    long read = std::strtol(text, &end, 10);
    if (!end || *end || read < low || read > high) return false;
    value = static_cast<int>(read);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    RelayServer::Options options;
    // Options come in name and value pairs, hence the step of 2; a last name without a value ends
    // in the usage text and exit code 2.
    for (int i = 1; i < argc; i += 2) {
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value) return usage(argv[0]);
        bool ok = true;
        if (!std::strcmp(argv[i], "--port")) {
            ok = readInt(value, 0, 65535, options.port);
        } else if (!std::strcmp(argv[i], "--bind")) {
            options.bindHost = value;
        } else if (!std::strcmp(argv[i], "--max-rooms")) {
            ok = readInt(value, 1, 1000, options.maxRooms);
        } else if (!std::strcmp(argv[i], "--timeout-ms")) {
            ok = readInt(value, 100, 600000, options.timeoutMs);
        } else if (!std::strcmp(argv[i], "--max-per-address")) {
            ok = readInt(value, 1, 3000, options.maxConnectionsPerAddress);
        } else {
            ok = false;
        }
        if (!ok) return usage(argv[0]);
    }

    struct sigaction action {};
    action.sa_handler = onSignal;
    // Installed before the relay starts, so a signal during startup sets the flag and the loop is
    // skipped, but shutdown still runs.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    RelayServer relay(options);
    if (!relay.start()) return 1;
    while (!s_stop) relay.poll(100);
    // Reached once the current poll has returned, since the flag is tested between polls.
    relay.shutdown();
    return 0;
}
