// A helper program's line to the test peers' hub (tests/peers/peerlib/agents.py):
// it connects to the control port, says hello, and then reads the hub's
// commands on a thread of its own, handing each line to a window as a posted
// message; events and answers go back from any thread.
#pragma once

#include "platform/afx/WinTypes.h"

#include <mutex>
#include <string>
#include <thread>

#include "tests/support/PeerControl.h"

class CAgentLink
{
public:
    CAgentLink() = default;
    ~CAgentLink();
    CAgentLink(const CAgentLink&) = delete;
    CAgentLink& operator=(const CAgentLink&) = delete;

    // Connects, sends the hello (a JSON object with "cmd":"agent_hello") and
    // waits for the hub's answer. Then every line the hub sends is posted to
    // window as message msg with a new std::string in lParam (the receiver
    // deletes it); when the line ends, msg comes with lParam 0.
    bool Open(const char* host, int port, const std::string& hello, HWND window, UINT msg);
    // One JSON line to the hub; safe from any thread. False once the line has ended.
    bool Send(const std::string& json);
    void Close();
    bool IsOpen() const { return m_open; }
    const std::string& Error() const { return m_error; }
    const std::string& Name() const { return m_name; }

private:
    void Read(HWND window, UINT msg);

    CPeerSocket m_socket;
    std::mutex m_sendLock;
    std::thread m_reader;
    volatile bool m_open = false;
    std::string m_error;
    std::string m_name;
};

// host:port, as the helpers take their control address; false when malformed.
bool ParseHostPort(const std::string& text, std::string* host, int* port);
