/*
 * Talks to a Script-Fu server in a running GIMP over TCP on the loopback interface, opening a
 * fresh connection for each request. FreePort picks the port the server is started on, and
 * WaitForServer polls until the server accepts. Evaluate and Send each frame one expression per
 * connection; Evaluate then reads the four-byte answer header and the value.
 */
#include "ScriptFuClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// The server's framing: 'G', then the length (two bytes, big-endian) and the expression; the
// answer: 'G', an error flag, the length and the printed value.
constexpr char kMagic = 'G';
// The magic byte, the error flag and the two length bytes.
constexpr std::size_t kAnswerHeader = 4;

sockaddr_in Loopback(int port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool ReadAll(int socket, char* data, std::size_t size)
{
    // read may return fewer bytes than asked for, so this loops; end of stream or an error returns
    // false.
    while (size > 0) {
        const ssize_t got = read(socket, data, size);
        if (got <= 0)
            return false;
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteRequest(int socket, const std::string& expression)
{
    // The length's high byte goes first, then its low byte: a 300-character expression is sent as
    // 1 and 44.
    std::string request = {kMagic, static_cast<char>(expression.size() >> 8), static_cast<char>(expression.size())};
    request += expression;
    // There is a single write call, so a partial write counts as a failure.
    return write(socket, request.data(), request.size()) == static_cast<ssize_t>(request.size());
}

} // namespace

int FreePort()
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    // Binding port 0 lets the kernel choose a free port, which getsockname then reports.
    const bool bound = bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    // Closing releases the port, so another program can take it before GIMP does; if bind fails,
    // sin_port is still 0 and 0 is returned.
    close(listener);
    EXPECT_TRUE(bound) << "no free port";
    return ntohs(address.sin_port);
}

int ScriptFuClient::Connect() const
{
    const int connection = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(port);
    if (connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(connection);
        return -1;
    }
    return connection;
}

bool ScriptFuClient::WaitForServer(std::chrono::seconds deadline) const
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    // Each try opens and closes a connection, 200 ms apart, until the deadline.
    while (std::chrono::steady_clock::now() < end) {
        const int connection = Connect();
        if (connection >= 0) {
            close(connection);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

std::string ScriptFuClient::Evaluate(const std::string& expression) const
{
    const int connection = Connect();
    if (connection < 0) {
        ADD_FAILURE() << "the Script-Fu server is not there for " << expression;
        return {};
    }
    char header[kAnswerHeader] = {};
    std::string answer;
    const bool answered = WriteRequest(connection, expression) && ReadAll(connection, header, sizeof header);
    if (answered) {
        // The answer length comes from header bytes 2 and 3, big-endian; the result of reading the
        // body is not checked.
        answer.resize(static_cast<unsigned char>(header[2]) << 8 | static_cast<unsigned char>(header[3]));
        ReadAll(connection, answer.data(), answer.size());
    }
    close(connection);
    if (!answered) {
        ADD_FAILURE() << "no answer to " << expression;
        return {};
    }
    // A nonzero flag in header[1] marks an error, and the answer then holds its text.
    EXPECT_EQ(header[1], 0) << expression << " failed: " << answer;
    return answer;
}

void ScriptFuClient::Send(const std::string& expression) const
{
    const int connection = Connect();
    if (connection >= 0) {
        // The connection closes right after the write, and a failed connect is ignored, since no
        // answer is awaited.
        WriteRequest(connection, expression);
        close(connection);
    }
}
