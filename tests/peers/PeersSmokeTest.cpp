// The road from a test to the peers: the settings file, a plain TCP connection
// to the server with its greeting, a hand-built request and its reply, and the
// control channel. Built without the network library on purpose, so that it
// shows the peers work before anything of ours stands on them.
#include "tests/support/PeerControl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

void PutInt(Bytes& b, int32_t v)
{
    for (int i = 0; i < 4; i++)
        b.push_back((unsigned char)((uint32_t)v >> (8 * i)));
}

int32_t GetInt(const Bytes& b, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; i--)
        v = (v << 8) | b.at(at + i);
    return (int32_t)v;
}

uint32_t Crc32(const Bytes& b)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : b)
    {
        crc ^= c;
        for (int k = 0; k < 8; k++)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A layer that stores its input: flags 0, input length, 0, 0, body length, body.
Bytes StoredLayer(const Bytes& input)
{
    Bytes b;
    PutInt(b, 0);
    PutInt(b, (int32_t)input.size());
    PutInt(b, 0);
    PutInt(b, 0);
    PutInt(b, (int32_t)input.size());
    b.insert(b.end(), input.begin(), input.end());
    return b;
}

// A message with both layers stored, as one packet without a CRC.
Bytes StoredRequestPacket(int32_t id, int32_t seq)
{
    Bytes serial;
    for (int i = 0; i < 6; i++)
        PutInt(serial, i == 1 ? id : 0);
    PutInt(serial, 0);
    Bytes frame = StoredLayer(StoredLayer(serial));
    Bytes p;
    PutInt(p, 56 + (int32_t)frame.size());
    const int32_t header[13] = {1, seq, 0, 0, 0, 0, seq, 1, 1, 0, 1, 0, 0};
    for (int32_t v : header)
        PutInt(p, v);
    PutInt(p, (int32_t)frame.size());
    p.insert(p.end(), frame.begin(), frame.end());
    return p;
}

bool ReadPacket(CPeerSocket& s, Bytes& packet)
{
    packet.assign(4, 0);
    if (!s.RecvExact(packet.data(), 4))
        return false;
    int32_t total = GetInt(packet, 0);
    if (total < 57 || total > 4056)
        return false;
    packet.resize(4 + (size_t)total);
    return s.RecvExact(packet.data() + 4, (size_t)total);
}

class PeersSmokeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_info.Load()) << m_info.Error();
        ASSERT_TRUE(m_control.Open(m_info)) << m_control.LastError();
    }

    // Connects to a server, reads its greeting (the one the settings name),
    // sends the version check as message 1 and reads the packet that answers.
    void VersionCheck(CPeerSocket& s, int port, Bytes& reply)
    {
        ASSERT_TRUE(s.Connect("127.0.0.1", port));
        Bytes want = m_info.GetHex("greeting");
        ASSERT_FALSE(want.empty());
        Bytes greeting(want.size());
        ASSERT_TRUE(s.RecvExact(greeting.data(), greeting.size()));
        EXPECT_EQ(greeting, want);
        Bytes request = StoredRequestPacket(20001, 1);
        ASSERT_TRUE(s.SendAll(request.data(), request.size()));
        ASSERT_TRUE(ReadPacket(s, reply));
    }

    CPeerInfo m_info;
    CPeerControl m_control;
};

TEST_F(PeersSmokeTest, SettingsNameTheKeyAndThePeers)
{
    EXPECT_EQ(m_info.GetHex("key").size(), 16u);
    for (const char* port : {"server_port", "control_port", "proxy_port", "dante_port",
                             "microsocks_port", "tinyproxy_port"})
        EXPECT_GT(m_info.GetInt(port), 0) << port;
    EXPECT_TRUE(m_control.Ok("{\"cmd\":\"ping\"}")) << m_control.LastError();
}

TEST_F(PeersSmokeTest, GreetingRequestReplyPushAndReset)
{
    int port = m_control.NewServer(
        "{\"cipher\":0,\"replies\":{\"20001\":{\"code\":10,\"body\":\"0a0b\"}}}");
    ASSERT_GT(port, 0) << m_control.LastError();

    CPeerSocket s;
    Bytes reply;
    ASSERT_NO_FATAL_FAILURE(VersionCheck(s, port, reply));
    EXPECT_EQ(GetInt(reply, 4), 2);        // a reply fragment
    EXPECT_EQ(GetInt(reply, 28), 1);       // to message 1
    EXPECT_EQ(GetInt(reply, 36), 1);       // its last fragment
    ASSERT_EQ(GetInt(reply, 12), 1);       // with a CRC over the packet, CRC fields zero
    uint32_t crc = (uint32_t)GetInt(reply, 16);
    Bytes zeroed = reply;
    memset(&zeroed[12], 0, 8);
    EXPECT_EQ(Crc32(zeroed), crc);
    // frame: stored cipher layer, stored compression layer, header, length 2, 0a 0b
    ASSERT_EQ(GetInt(reply, 56), 20 + 20 + 28 + 2);
    EXPECT_EQ(GetInt(reply, 60 + 20 + 20 + 4), 10);
    EXPECT_EQ(GetInt(reply, 60 + 20 + 20 + 24), 2);
    EXPECT_EQ(reply.at(60 + 20 + 20 + 28), 0x0a);

    CPeerJson got;
    ASSERT_TRUE(m_control.Ok("{\"cmd\":\"received\"}", &got)) << m_control.LastError();
    ASSERT_EQ(got["messages"].Size(), 1u) << got.Dump();
    EXPECT_EQ(got["messages"][0]["id"].AsInt(), 20001);
    EXPECT_EQ(got["messages"][0]["reply_wanted"].AsInt(), 1);
    EXPECT_EQ(got["errors"].Size(), 0u) << got.Dump();

    ASSERT_TRUE(m_control.Ok("{\"cmd\":\"push\",\"id\":100106,\"body\":\"01\",\"cipher\":0}"))
        << m_control.LastError();
    Bytes push;
    ASSERT_TRUE(ReadPacket(s, push));
    EXPECT_EQ(GetInt(push, 4), 1);         // a message of the server's own
    EXPECT_EQ(GetInt(push, 28), 1);        // its first
    EXPECT_EQ(GetInt(push, 60 + 20 + 20 + 4), 100106);

    ASSERT_TRUE(m_control.Ok("{\"cmd\":\"close\",\"how\":\"rst\"}")) << m_control.LastError();
    unsigned char c;
    EXPECT_LT(s.RecvSome(&c, 1), 1);
}

TEST_F(PeersSmokeTest, GameServerAnswersTheVersionCheckAndReportsItsTable)
{
    int port = m_control.NewGame(
        "{\"script\":{\"cipher\":0},\"config\":{\"seed\":5,\"clients\":[0]}}");
    ASSERT_GT(port, 0) << m_control.LastError();
    CPeerSocket s;
    Bytes reply;
    ASSERT_NO_FATAL_FAILURE(VersionCheck(s, port, reply));
    EXPECT_EQ(GetInt(reply, 4), 2);
    ASSERT_EQ(GetInt(reply, 56), 20 + 20 + 28 + 28);
    EXPECT_EQ(GetInt(reply, 60 + 20 + 20 + 4), 10);        // accepted ...
    EXPECT_EQ(GetInt(reply, 60 + 20 + 20 + 28), 12);       // ... with the verdict {12, 0}
    EXPECT_EQ(GetInt(reply, 60 + 20 + 20 + 32), 0);

    CPeerJson game;
    ASSERT_TRUE(m_control.Ok("{\"cmd\":\"game\"}", &game)) << m_control.LastError();
    EXPECT_EQ(game["phase"].AsString(), "idle");
    EXPECT_TRUE(game["chairs"][0]["client"].AsBool());
    EXPECT_TRUE(game["chairs"][1]["bot"].AsBool());
    EXPECT_EQ(game["config"]["seed"].AsInt(), 5);
    EXPECT_EQ(game["errors"].Size(), 0u) << game.Dump();
}

} // namespace
