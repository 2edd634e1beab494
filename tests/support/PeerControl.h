// Test-side access to the test peers (tests/peers): the settings file that the
// launcher writes, a plain TCP socket, and the JSON-lines control channel of the
// scripted server and proxy. Portable: Winsock on Windows, BSD sockets natively.
#pragma once

#include "platform/afx/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A parsed JSON value, as the control channel answers. Lookups of missing
// members or items give a null value, so chains like v["connection"]["open"]
// never fail.
class CPeerJson
{
public:
    enum Type { Null, Bool, Number, String, Array, Object };

    CPeerJson() = default;
    static bool Parse(const std::string& text, CPeerJson& out, std::string* error = nullptr);
    static std::string Quote(const std::string& text);   // a JSON string literal

    Type GetType() const { return m_type; }
    bool IsNull() const { return m_type == Null; }
    bool Has(const char* key) const;
    const CPeerJson& operator[](const char* key) const;
    const CPeerJson& operator[](size_t index) const;
    const CPeerJson& operator[](int index) const { return (*this)[(size_t)(index < 0 ? -1 : index)]; }
    size_t Size() const;                       // items of an array, members of an object
    long long AsInt(long long fallback = 0) const;
    bool AsBool() const;                       // true only for the JSON value true
    const std::string& AsString() const;       // empty unless a string
    std::vector<unsigned char> AsHex() const;  // a hex string as bytes
    std::string Dump() const;                  // compact JSON text

private:
    friend class CPeerJsonParser;
    Type m_type = Null;
    bool m_bool = false;
    double m_number = 0;
    std::string m_string;
    std::vector<CPeerJson> m_items;
    std::vector<std::pair<std::string, CPeerJson>> m_members;
};

// peers.ini: plain key=value lines.
class CPeerInfo
{
public:
    // Reads the file; a null path takes the one in the environment variable
    // DORQ_PEERS that the test fixture sets.
    bool Load(const char* path = nullptr);
    std::string Get(const char* key) const;
    int GetInt(const char* key) const;
    std::vector<unsigned char> GetHex(const char* key) const;
    const std::string& Path() const { return m_path; }
    const std::string& Error() const { return m_error; }

private:
    std::map<std::string, std::string> m_values;
    std::string m_path;
    std::string m_error;
};

// A blocking TCP client socket on the loopback, with a receive time-out.
class CPeerSocket
{
public:
    CPeerSocket();
    ~CPeerSocket();
    CPeerSocket(const CPeerSocket&) = delete;
    CPeerSocket& operator=(const CPeerSocket&) = delete;

    bool Connect(const char* host, int port, int timeoutMs = 10000);
    bool SendAll(const void* data, size_t size);
    // Receives exactly size bytes; false on time-out, close or error.
    bool RecvExact(void* data, size_t size);
    // One receive of up to size bytes: the count, 0 on close, -1 on time-out or error.
    int RecvSome(void* data, size_t size);
    bool RecvLine(std::string& line);
    void SetTimeout(int ms);
    void Close();
    bool IsOpen() const;

private:
    intptr_t m_socket;
    std::string m_buffered;
    bool m_winsock;
};

// The control channel: one JSON command per line, one answer per line.
class CPeerControl
{
public:
    bool Open(const CPeerInfo& info);
    bool Open(const char* host, int port);
    void Close() { m_socket.Close(); }

    // Sends a command such as {"cmd":"ping"} and returns the answer; a
    // transport failure gives {"ok":false,"error":...}.
    CPeerJson Command(const std::string& json);
    // The same, true when the answer says ok; the answer goes to *answer.
    bool Ok(const std::string& json, CPeerJson* answer = nullptr);

    // A private server for this test; scriptJson is the default script of its
    // connections (an object, or empty). Returns the port, 0 on failure.
    int NewServer(const std::string& scriptJson = std::string());
    // A private scripted proxy (mode auto, socks4, socks5 or http).
    int NewProxy(const std::string& mode, const std::string& scriptJson = std::string());
    // A private game server (tests/peers/README.md, "Game server"); fieldsJson is
    // an object whose members go into the command: roster, config, deal, script.
    int NewGame(const std::string& fieldsJson = std::string());

    const std::string& LastError() const { return m_error; }

private:
    CPeerSocket m_socket;
    std::string m_error;
};

std::string PeerHex(const void* data, size_t size);
