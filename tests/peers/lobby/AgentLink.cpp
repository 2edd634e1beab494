/*
 * Holds a line-by-line connection to the hub. Open makes the hello exchange on the caller's
 * thread, and only then starts Read, which posts each further line to the window. Send and Close
 * take the same lock, and Close also waits for the reader to finish.
 */
#include "tests/peers/lobby/AgentLink.h"

#include <cstdlib>

CAgentLink::~CAgentLink() { Close(); }

bool CAgentLink::Open(const char* host, int port, const std::string& hello, HWND window, UINT msg)
{
    if (!m_socket.Connect(host, port, 10000))
    {
        m_error = "cannot connect to the hub";
        return false;
    }
    std::string answer;
    if (!m_socket.SendAll((hello + "\n").data(), hello.size() + 1) || !m_socket.RecvLine(answer))
    {
        m_error = "the hub did not answer the hello";
        m_socket.Close();
        return false;
    }
    CPeerJson reply;
    if (!CPeerJson::Parse(answer, reply) || !reply["ok"].AsBool())
    {
        m_error = "the hub refused the hello: " + reply["error"].AsString();
        m_socket.Close();
        return false;
    }
    m_name = reply["agent"].AsString();
    m_socket.SetTimeout(0);   // the reader waits for as long as the hub is silent
    // Set before the reader starts, so that a line ending at once leaves the flag false.
    m_open = true;
    m_reader = std::thread(&CAgentLink::Read, this, window, msg);
    return true;
}

void CAgentLink::Read(HWND window, UINT msg)
{
    std::string line;
    while (m_socket.RecvLine(line))
    {
        std::string* copy = new std::string(line);
        // The window owns the string only once the post succeeds; otherwise nobody else would
        // delete it.
        if (!PostMessage(window, msg, 0, (LPARAM)copy))
            delete copy;
    }
    m_open = false;
    PostMessage(window, msg, 0, 0);
}

bool CAgentLink::Send(const std::string& json)
{
    // Keeps lines from two threads from mixing, and Close from shutting the socket in mid-send.
    std::lock_guard<std::mutex> hold(m_sendLock);
    if (!m_open)
        return false;
    std::string line = json + "\n";
    return m_socket.SendAll(line.data(), line.size());
}

void CAgentLink::Close()
{
    {
        std::lock_guard<std::mutex> hold(m_sendLock);
        m_open = false;
        m_socket.Close();   // ends the reader's receive
    }
    if (m_reader.joinable())
        m_reader.join();
}

bool ParseHostPort(const std::string& text, std::string* host, int* port)
{
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    char* end = nullptr;
    long p = strtol(text.c_str() + colon + 1, &end, 10);
    // The number must be present and reach the end of the text: "host:80" gives 80, while "host:"
    // and "host:80x" fail and leave both outputs untouched.
    if (end == text.c_str() + colon + 1 || *end != '\0' || p <= 0 || p > 65535)
        return false;
    *host = text.substr(0, colon);
    *port = (int)p;
    return true;
}
