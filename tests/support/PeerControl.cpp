/*
 * Reads and writes JSON text, loads key=value settings, and talks over a blocking TCP socket; the
 * control channel at the end combines the three. A command is built as text, sent by SendAll with
 * a newline, and its answer is cut from the stream by RecvLine and parsed into a CPeerJson tree.
 * Load must come before an Open that takes its host and port from the settings, and a command gets
 * through only after an Open that succeeded. Failures come back as false, 0, a null value or an
 * answer whose ok is false, with the text in an error member where the class has one.
 */
#include "tests/support/PeerControl.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
// The class keeps its handle as an intptr_t on both platforms; calls cast it back to this native
// type.
typedef SOCKET SockHandle;
static const int kSendFlags = 0;
// INVALID_SOCKET has all bits set, so the cast gives -1, the same mark as in the BSD branch.
static const intptr_t kNoSocket = (intptr_t)INVALID_SOCKET;
static void CloseSocketHandle(intptr_t s) { closesocket((SOCKET)s); }
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
typedef int SockHandle;
static const int kSendFlags = MSG_NOSIGNAL;   // a closed peer is an error, not a signal
static const intptr_t kNoSocket = -1;
static void CloseSocketHandle(intptr_t s) { ::close((int)s); }
#endif

// ---------------------------------------------------------------------------
// JSON

class CPeerJsonParser
{
public:
    // Only a reference to the text is kept, so the text must outlive the parser.
    explicit CPeerJsonParser(const std::string& text) : m_text(text) {}

    // A document is one value with nothing but white space after it. For "{} x" the value ends at
    // offset 2, the space moves on to 3, and 3 is not the size 4, so the error reads "text after
    // the value at offset 3".
    bool ParseDocument(CPeerJson& out, std::string* error)
    {
        bool ok = Value(out, 0);
        Space();
        if (ok && m_pos != m_text.size())
        {
            ok = false;
            m_error = "text after the value";
        }
        if (!ok && error)
            *error = m_error + " at offset " + std::to_string(m_pos);
        return ok;
    }

private:
    const std::string& m_text;
    size_t m_pos = 0;
    std::string m_error;

    void Space()
    {
        while (m_pos < m_text.size() && strchr(" \t\r\n", m_text[m_pos]))
            m_pos++;
    }
    // Returns false so that a caller can fail in one return statement. The offset is not stored
    // here: ParseDocument adds it from where m_pos stopped.
    bool Fail(const char* what)
    {
        m_error = what;
        return false;
    }
    // compare() cuts its range at the end of the text, so a shortened "tr" is unequal and is not
    // read past its end. For "truex" the literal matches and the x is left for the caller to
    // reject.
    bool Literal(const char* word)
    {
        size_t n = strlen(word);
        if (m_text.compare(m_pos, n, word) != 0)
            return Fail("unknown literal");
        m_pos += n;
        return true;
    }

    // Chooses the reader by the first character without consuming it; each reader steps over its
    // own opening. Arrays and objects call back here with depth + 1, and the limit keeps hostile
    // or broken nesting from using up the stack: depths 0 to 64 pass.
    bool Value(CPeerJson& out, int depth)
    {
        if (depth > 64)
            return Fail("nested too deeply");
        Space();
        if (m_pos >= m_text.size())
            return Fail("value expected");
        char c = m_text[m_pos];
        if (c == '{')
            return ObjectValue(out, depth);
        if (c == '[')
            return ArrayValue(out, depth);
        if (c == '"')
        {
            out.m_type = CPeerJson::String;
            return StringValue(out.m_string);
        }
        if (c == 't')
        {
            out.m_type = CPeerJson::Bool;
            out.m_bool = true;
            return Literal("true");
        }
        if (c == 'f')
        {
            out.m_type = CPeerJson::Bool;
            out.m_bool = false;
            return Literal("false");
        }
        if (c == 'n')
        {
            out.m_type = CPeerJson::Null;
            return Literal("null");
        }
        return NumberValue(out);
    }

    // Takes the longest run of characters that can occur in a number, then requires strtod to use
    // all of it. "1-2" is one run, strtod stops at the minus sign, and the value is refused.
    bool NumberValue(CPeerJson& out)
    {
        size_t start = m_pos;
        while (m_pos < m_text.size() && strchr("+-0123456789.eE", m_text[m_pos]))
            m_pos++;
        if (start == m_pos)
            return Fail("unexpected character");
        std::string s = m_text.substr(start, m_pos - start);
        char* end = nullptr;
        out.m_type = CPeerJson::Number;
        out.m_number = strtod(s.c_str(), &end);
        if (!end || *end)
            return Fail("bad number");
        return true;
    }

    static void AppendUtf8(std::string& s, unsigned cp)
    {
        if (cp < 0x80)
            s += (char)cp;
        else if (cp < 0x800)
        {
            s += (char)(0xC0 | (cp >> 6));
            s += (char)(0x80 | (cp & 0x3F));
        }
        else
        {
            s += (char)(0xE0 | (cp >> 12));
            s += (char)(0x80 | ((cp >> 6) & 0x3F));
            s += (char)(0x80 | (cp & 0x3F));
        }
    }

    // Expects m_pos on the opening quote and leaves it just after the closing one. It fills a
    // plain string because ObjectValue uses it for member names too.
    bool StringValue(std::string& out)
    {
        m_pos++;   // the opening quote
        out.clear();
        while (m_pos < m_text.size())
        {
            char c = m_text[m_pos++];
            if (c == '"')
                return true;
            if (c != '\\')
            {
                out += c;
                continue;
            }
            // A backslash as the very last character leaves the loop and ends as an unterminated
            // string.
            if (m_pos >= m_text.size())
                break;
            char e = m_text[m_pos++];
            switch (e)
            {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u':
            {
                if (m_pos + 4 > m_text.size())
                    return Fail("short \\u escape");
                unsigned cp = (unsigned)strtoul(m_text.substr(m_pos, 4).c_str(), nullptr, 16);
                m_pos += 4;
                AppendUtf8(out, cp);   // surrogate pairs are not needed here
                break;
            }
            default:
                return Fail("bad escape");
            }
        }
        return Fail("unterminated string");
    }

    // The empty array is handled before the loop, since the loop demands a value after the bracket
    // and after each comma. That is also why "[1,]" fails: Value finds the closing bracket where a
    // value should start.
    bool ArrayValue(CPeerJson& out, int depth)
    {
        out.m_type = CPeerJson::Array;
        m_pos++;
        Space();
        if (m_pos < m_text.size() && m_text[m_pos] == ']')
        {
            m_pos++;
            return true;
        }
        for (;;)
        {
            // The item is added first and parsed in place, which saves copying a finished subtree.
            // The reference stays good because the nested call adds only to the item's own lists.
            out.m_items.emplace_back();
            if (!Value(out.m_items.back(), depth + 1))
                return false;
            Space();
            if (m_pos >= m_text.size())
                return Fail("unterminated array");
            char c = m_text[m_pos++];
            if (c == ']')
                return true;
            if (c != ',')
                return Fail("',' or ']' expected");
        }
    }

    // Members keep the order of the text and repeated names are all stored. After {"a":1,"a":2}
    // Size() is 2, while a lookup of "a" finds the first, 1.
    bool ObjectValue(CPeerJson& out, int depth)
    {
        out.m_type = CPeerJson::Object;
        m_pos++;
        Space();
        if (m_pos < m_text.size() && m_text[m_pos] == '}')
        {
            m_pos++;
            return true;
        }
        for (;;)
        {
            Space();
            if (m_pos >= m_text.size() || m_text[m_pos] != '"')
                return Fail("member name expected");
            std::string key;
            if (!StringValue(key))
                return false;
            Space();
            if (m_pos >= m_text.size() || m_text[m_pos] != ':')
                return Fail("':' expected");
            m_pos++;
            out.m_members.emplace_back(key, CPeerJson());
            if (!Value(out.m_members.back().second, depth + 1))
                return false;
            Space();
            if (m_pos >= m_text.size())
                return Fail("unterminated object");
            char c = m_text[m_pos++];
            if (c == '}')
                return true;
            if (c != ',')
                return Fail("',' or '}' expected");
        }
    }
};

// The reset matters because the parser appends to the item and member lists, so an old tree would
// mix with the new one. It also means that text must not be a string inside out. After a failure
// out may hold the part read so far.
bool CPeerJson::Parse(const std::string& text, CPeerJson& out, std::string* error)
{
    out = CPeerJson();
    CPeerJsonParser parser(text);
    return parser.ParseDocument(out, error);
}

std::string CPeerJson::Quote(const std::string& text)
{
    std::string s = "\"";
    // Read as unsigned: where char is signed, bytes from 0x80 up would be negative, pass the test
    // for control characters and be escaped, which would break UTF-8 text.
    for (unsigned char c : text)
    {
        if (c == '"' || c == '\\')
        {
            s += '\\';
            s += (char)c;
        }
        else if (c < 0x20)
        {
            char buf[8];
            snprintf(buf, sizeof buf, "\\u%04x", c);
            s += buf;
        }
        else
            s += (char)c;
    }
    return s + "\"";
}

// One shared null value that lives until the program ends, so lookups can return a reference even
// when they find nothing.
static const CPeerJson& NullJson()
{
    static const CPeerJson value;
    return value;
}

bool CPeerJson::Has(const char* key) const
{
    for (const auto& m : m_members)
        if (m.first == key)
            return true;
    return false;
}

// A value that is not an object has no members and gives null too. The reference points into this
// tree, so it must not be used after the tree is gone or parsed into again.
const CPeerJson& CPeerJson::operator[](const char* key) const
{
    for (const auto& m : m_members)
        if (m.first == key)
            return m.second;
    return NullJson();
}

// The int overload turns a negative index into the largest size_t, which fails this range test and
// gives null.
const CPeerJson& CPeerJson::operator[](size_t index) const
{
    return index < m_items.size() ? m_items[index] : NullJson();
}

size_t CPeerJson::Size() const
{
    return m_type == Array ? m_items.size() : m_type == Object ? m_members.size() : 0;
}

// Rounds to the nearest integer, halves away from zero: 2.5 gives 3. A number written as a string
// is not converted and gives the fallback.
long long CPeerJson::AsInt(long long fallback) const
{
    return m_type == Number ? (long long)std::llround(m_number) : fallback;
}

bool CPeerJson::AsBool() const
{
    return m_type == Bool && m_bool;
}

const std::string& CPeerJson::AsString() const
{
    static const std::string empty;
    return m_type == String ? m_string : empty;
}

// Reads two digits at a time: "0aff" gives 0x0a and 0xff. An odd last digit is left out, so "abc"
// gives 0xab alone, and a value that is not a string gives no bytes.
std::vector<unsigned char> CPeerJson::AsHex() const
{
    std::vector<unsigned char> out;
    const std::string& s = AsString();
    for (size_t i = 0; i + 1 < s.size(); i += 2)
        out.push_back((unsigned char)strtoul(s.substr(i, 2).c_str(), nullptr, 16));
    return out;
}

std::string CPeerJson::Dump() const
{
    switch (m_type)
    {
    case Null: return "null";
    case Bool: return m_bool ? "true" : "false";
    case Number:
    {
        char buf[32];
        // Whole numbers below 1e15 are exact in a double and fit a long long, so 3.0 prints as 3.
        // The others get 17 significant digits, enough to read the same double back.
        if (m_number == std::floor(m_number) && std::fabs(m_number) < 1e15)
            snprintf(buf, sizeof buf, "%lld", (long long)m_number);
        else
            snprintf(buf, sizeof buf, "%.17g", m_number);
        return buf;
    }
    case String: return Quote(m_string);
    case Array:
    {
        std::string s = "[";
        for (size_t i = 0; i < m_items.size(); i++)
            s += (i ? "," : "") + m_items[i].Dump();
        return s + "]";
    }
    case Object:
    {
        std::string s = "{";
        for (size_t i = 0; i < m_members.size(); i++)
            s += (i ? "," : "") + Quote(m_members[i].first) + ":" + m_members[i].second.Dump();
        return s + "}";
    }
    }
    return "null";
}

// The high half of each byte comes first, so 0x3c gives "3c", the order AsHex reads.
std::string PeerHex(const void* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    const unsigned char* p = (const unsigned char*)data;
    for (size_t i = 0; i < size; i++)
    {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// ---------------------------------------------------------------------------
// peers.ini

bool CPeerInfo::Load(const char* path)
{
    // Cleared first so that a second Load does not mix two files or keep an old error.
    m_values.clear();
    m_error.clear();
    if (!path)
        path = getenv("DORQ_PEERS");
    if (!path || !*path)
    {
        m_error = "DORQ_PEERS is not set: run the test through ctest, which starts the peers";
        return false;
    }
    m_path = path;
    FILE* f = fopen(path, "rb");
    if (!f)
    {
        m_error = "cannot open " + m_path;
        return false;
    }
    char line[4096];
    while (fgets(line, sizeof line, f))
    {
        std::string s(line);
        // The file is opened in binary mode, so both characters of a Windows line end can arrive
        // and both are removed.
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        if (s.empty() || s[0] == ';' || s[0] == '#')
            continue;
        // Splits at the first equals sign, so "a=b=c" stores "b=c" under "a". Spaces are kept as
        // they are, a repeated key keeps its last value, and a line without the sign is passed
        // over.
        size_t eq = s.find('=');
        if (eq != std::string::npos)
            m_values[s.substr(0, eq)] = s.substr(eq + 1);
    }
    fclose(f);
    if (m_values.empty())
        m_error = m_path + " holds no settings";
    return !m_values.empty();
}

// A missing key and an empty value look the same to the caller.
std::string CPeerInfo::Get(const char* key) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? std::string() : it->second;
}

// A missing key or text that is no number gives 0, which CPeerControl::Open refuses as a port.
int CPeerInfo::GetInt(const char* key) const
{
    return atoi(Get(key).c_str());
}

// Borrows the hex reader of CPeerJson by turning the setting into a JSON string; Quote escapes
// whatever would end that string early.
std::vector<unsigned char> CPeerInfo::GetHex(const char* key) const
{
    CPeerJson j;
    CPeerJson::Parse(CPeerJson::Quote(Get(key)), j);
    return j.AsHex();
}

// ---------------------------------------------------------------------------
// socket

CPeerSocket::CPeerSocket() : m_socket(kNoSocket), m_winsock(false)
{
}

CPeerSocket::~CPeerSocket()
{
    Close();
}

bool CPeerSocket::IsOpen() const
{
    return m_socket != kNoSocket;
}

// May be called repeatedly, since every field goes back to its unconnected state. Buffered bytes
// are dropped so that a later connection does not begin with the old one's data. WSACleanup comes
// after the socket is closed and runs once for each successful WSAStartup.
void CPeerSocket::Close()
{
    if (m_socket != kNoSocket)
        CloseSocketHandle(m_socket);
    m_socket = kNoSocket;
    m_buffered.clear();
#ifdef _WIN32
    if (m_winsock)
        WSACleanup();
#endif
    m_winsock = false;
}

// Winsock takes milliseconds, BSD sockets take seconds and microseconds: 1500 becomes 1 s and
// 500000 µs. Zero means waiting without limit. The value belongs to the open socket, so it must be
// set again after a new Connect.
void CPeerSocket::SetTimeout(int ms)
{
    if (m_socket == kNoSocket)
        return;
#ifdef _WIN32
    DWORD t = (DWORD)ms;
    setsockopt((SOCKET)m_socket, SOL_SOCKET, SO_RCVTIMEO, (const char*)&t, sizeof t);
#else
    timeval t;
    t.tv_sec = ms / 1000;
    t.tv_usec = (ms % 1000) * 1000;
    setsockopt((int)m_socket, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
#endif
}

// host must be a dotted IPv4 address, because inet_addr does not look names up. An earlier
// connection is closed first.
bool CPeerSocket::Connect(const char* host, int port, int timeoutMs)
{
    Close();
#ifdef _WIN32
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        return false;
    m_winsock = true;
#endif
    sockaddr_in addr;
    memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_port = htons((unsigned short)port);
    addr.sin_addr.s_addr = inet_addr(host);
    intptr_t s = (intptr_t)socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == kNoSocket)
        return false;
    // Stored before connect() so that the Close() on failure finds the handle and releases it.
    m_socket = s;
    if (connect((SockHandle)s, (sockaddr*)&addr, sizeof addr) != 0)
    {
        Close();
        return false;
    }
    int one = 1;
    // Turns off the delay that gathers small writes, so a short command leaves at once instead of
    // waiting for an acknowledgement.
    setsockopt((SockHandle)s, IPPROTO_TCP, TCP_NODELAY, (const char*)&one, sizeof one);
    SetTimeout(timeoutMs);
    return true;
}

// send() may take only part of the data, so the loop goes on from where it stopped. False can mean
// that some bytes have already gone out.
bool CPeerSocket::SendAll(const void* data, size_t size)
{
    const char* p = (const char*)data;
    while (size > 0 && m_socket != kNoSocket)
    {
        int n = (int)send((SockHandle)m_socket, p, (int)size, kSendFlags);
        if (n <= 0)
            return false;
        p += n;
        size -= (size_t)n;
    }
    return size == 0;
}

int CPeerSocket::RecvSome(void* data, size_t size)
{
    if (m_socket == kNoSocket)
        return -1;
    // RecvLine may have read past its line, and those bytes come earlier in the stream, so they
    // are handed out before the socket is read. The count can be smaller than size even if more is
    // waiting.
    if (!m_buffered.empty())
    {
        size_t n = m_buffered.size() < size ? m_buffered.size() : size;
        memcpy(data, m_buffered.data(), n);
        m_buffered.erase(0, n);
        return (int)n;
    }
    int n = (int)recv((SockHandle)m_socket, (char*)data, (int)size, 0);
    return n < 0 ? -1 : n;
}

// The time-out applies to each receive, not to the whole block. When it fails, the bytes received
// so far are already taken from the stream.
bool CPeerSocket::RecvExact(void* data, size_t size)
{
    char* p = (char*)data;
    while (size > 0)
    {
        int n = RecvSome(p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= (size_t)n;
    }
    return true;
}

// One receive can bring part of a line or more than one. From "a\nb" the line is "a" and "b" stays
// buffered for the next call. The newline is dropped, a carriage return is kept, and after a
// failure the unfinished line remains in the buffer.
bool CPeerSocket::RecvLine(std::string& line)
{
    line.clear();
    for (;;)
    {
        size_t nl = m_buffered.find('\n');
        if (nl != std::string::npos)
        {
            line = m_buffered.substr(0, nl);
            m_buffered.erase(0, nl + 1);
            return true;
        }
        char buf[4096];
        int n = (int)recv((SockHandle)m_socket, buf, sizeof buf, 0);
        if (n <= 0)
            return false;
        m_buffered.append(buf, (size_t)n);
    }
}

// ---------------------------------------------------------------------------
// control channel

bool CPeerControl::Open(const CPeerInfo& info)
{
    std::string host = info.Get("host");
    return Open(host.empty() ? "127.0.0.1" : host.c_str(), info.GetInt("control_port"));
}

bool CPeerControl::Open(const char* host, int port)
{
    m_error.clear();
    // the server side may wait up to its own time-outs before it answers
    if (port <= 0 || !m_socket.Connect(host, port, 60000))
    {
        m_error = "cannot reach the control channel on port " + std::to_string(port);
        return false;
    }
    return true;
}

// The newline ends the command for the other side, so json must not contain one.
CPeerJson CPeerControl::Command(const std::string& json)
{
    CPeerJson answer;
    std::string line = json + "\n";
    std::string reply;
    std::string error;
    if (!m_socket.SendAll(line.data(), line.size()) || !m_socket.RecvLine(reply))
        error = "control channel failed";
    else if (!CPeerJson::Parse(reply, answer, &error))
        error = "bad answer (" + error + "): " + reply;
    // A transport or parse failure gets the shape of a refused command, so callers test only ok.
    // Parse resets answer first, which also discards a half-read reply.
    if (!error.empty())
        CPeerJson::Parse("{\"ok\":false,\"error\":" + CPeerJson::Quote(error) + "}", answer);
    return answer;
}

// An answer without an ok member counts as a failure, because a null value is not true. The answer
// is handed over in both cases, and success clears the last error.
bool CPeerControl::Ok(const std::string& json, CPeerJson* answer)
{
    CPeerJson a = Command(json);
    bool ok = a["ok"].AsBool();
    m_error = ok ? std::string() : json + ": " + a["error"].AsString();
    if (answer)
        *answer = a;
    return ok;
}

// The script is pasted in as it stands, so it must be valid JSON on one line. An answer without a
// port gives 0 as well.
int CPeerControl::NewServer(const std::string& scriptJson)
{
    std::string cmd = "{\"cmd\":\"new_server\"";
    if (!scriptJson.empty())
        cmd += ",\"script\":" + scriptJson;
    CPeerJson a;
    return Ok(cmd + "}", &a) ? (int)a["port"].AsInt() : 0;
}

int CPeerControl::NewGame(const std::string& fieldsJson)
{
    std::string cmd = "{\"cmd\":\"new_game\"";
    // Cuts at the first opening and the last closing brace, so nested objects stay whole:
    // {"deal":{"n":1}} adds "deal":{"n":1} to the command. Text without braces adds nothing.
    size_t open = fieldsJson.find('{'), close = fieldsJson.rfind('}');
    if (open != std::string::npos && close != std::string::npos && close > open)
    {
        std::string members = fieldsJson.substr(open + 1, close - open - 1);
        // For "{ }" only blanks are left, and a comma before them would make the command invalid
        // JSON.
        if (members.find_first_not_of(" \t\r\n") != std::string::npos)
            cmd += "," + members;
    }
    CPeerJson a;
    return Ok(cmd + "}", &a) ? (int)a["port"].AsInt() : 0;
}

// The mode is plain text and gets quoted here, while the script must already be JSON.
int CPeerControl::NewProxy(const std::string& mode, const std::string& scriptJson)
{
    std::string cmd = "{\"cmd\":\"new_proxy\",\"mode\":" + CPeerJson::Quote(mode);
    if (!scriptJson.empty())
        cmd += ",\"script\":" + scriptJson;
    CPeerJson a;
    return Ok(cmd + "}", &a) ? (int)a["port"].AsInt() : 0;
}
