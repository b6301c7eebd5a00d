// A client of Script-Fu's server (plug-in-script-fu-server) in a running GIMP: each request a
// Script-Fu expression, each answer the value it printed.
#pragma once

#include <chrono>
#include <string>

// A port on the loopback interface that nothing listens on now.
int FreePort();

class ScriptFuClient {
public:
    explicit ScriptFuClient(int port)
        : port(port)
    {
    }

    // Whether the server answered before the deadline (GIMP takes a few seconds to start).
    bool WaitForServer(std::chrono::seconds deadline) const;

    // The printed value of the expression; a test failure (and "") when the server reports an
    // error or cannot be reached.
    std::string Evaluate(const std::string& expression) const;

    // Sends the expression without waiting for an answer (one that ends GIMP gets none).
    void Send(const std::string& expression) const;

private:
    int Connect() const;

    int port;
};
