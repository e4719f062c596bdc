/*
 * Exercises FeedbackClient: posting text, picture and voice entries into a conversation stored
 * under the test home, and synchronisation rounds that upload pending entries and merge the
 * developer replies into the conversation. FeedbackServer is an in-process HTTP server that
 * records every request as a line in arrival order, keeps the X-App-Key header of message and
 * reply requests and the upload bodies by identifier, and answers with whatever replies and
 * pictures the test sets. useServer writes the server URL into the bundle's settings, and the
 * tests start a round with setAppKey or synchronize. waitForSync then spins the main run loop
 * until the round ends.
 */
#include "platform/services/feedback/FeedbackClient.h"

#include "platform/core/FileManager.h"
#include "platform/core/Json.h"
#include "platform/core/PropertyList.h"
#include "platform/core/RunLoop.h"
#include "tests/fixtures/LoopbackServer.h"
#include "tests/fixtures/TestEnvironment.h"
#include "tests/fixtures/ValuePrinter.h"
#include "tests/fixtures/WriteSettings.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <opus/opusfile.h>

using core::Value;
using feedback::FeedbackClient;
using testing_support::LoopbackServer;

namespace {

// Wall-clock milliseconds since the Unix epoch, the unit that created_at values are compared in.
std::int64_t nowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The string stored under key, or null when the key is absent or holds something other than a
// string.
const std::string* text(const Value& entry, const char* key) {
    auto* v = entry.find(key);
    return v ? v->asString() : nullptr;
}

// One string per entry, with "-" where the key is missing or is not a string, so whole columns can
// be compared as vectors.
std::vector<std::string> column(const Value::Array& conversation, const char* key) {
    std::vector<std::string> out;
    for (auto& entry : conversation)
        out.push_back(text(entry, key) ? *text(entry, key) : "-");
    return out;
}

// A 300 Hz sine at amplitude 6000 in 16 kHz mono samples; the count truncates seconds × 16000, so
// 0.5 gives 8000 samples.
std::vector<std::int16_t> tone(double seconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 16000));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<std::int16_t>(6000 * std::sin(2 * M_PI * 300 * static_cast<double>(i) / 16000.0));
    return samples;
}

// A feedback server: takes messages, pictures and voices (keeping what it got, in order) and
// answers the replies and pictures it is given.
class FeedbackServer {
public:
    // All handlers record into the shared state under m_mutex, and the test reads that state
    // through the accessors below.
    FeedbackServer()
        : m_server([this](httplib::Server& s) {
              // Each body is recorded as "message <body>", so messages() can parse the JSON after
              // the 8-character prefix.
              s.Post("/feedback/messages",
                     [this](const httplib::Request& request, httplib::Response& response) {
                         std::lock_guard lock(m_mutex);
                         m_requests.push_back("message " + request.body);
                         m_keys.push_back(request.get_header_value("X-App-Key"));
                         response.status = m_messageStatus;
                     });
              // Capture 1 is the kind (pictures or voices) and capture 2 the identifier; the
              // request is logged as, e.g., "pictures <id>", and the body is kept under that id
              // for upload().
              s.Post(R"(/feedback/(pictures|voices)/([\w-]+))",
                     [this](const httplib::Request& request, httplib::Response&) {
                         std::lock_guard lock(m_mutex);
                         m_requests.push_back(std::string(request.matches[1]) + " " +
                                              std::string(request.matches[2]));
                         m_uploads[request.matches[2]] = request.body;
                     });
              s.Get("/feedback/replies",
                    [this](const httplib::Request& request, httplib::Response& response) {
                        std::lock_guard lock(m_mutex);
                        m_requests.push_back("replies " + request.get_param_value("user_id"));
                        m_keys.push_back(request.get_header_value("X-App-Key"));
                        response.set_content(m_replies, "application/json");
                    });
              // An unknown picture identifier gets a 404.
              s.Get(R"(/feedback/pictures/([\w-]+))",
                    [this](const httplib::Request& request, httplib::Response& response) {
                        std::lock_guard lock(m_mutex);
                        m_requests.push_back("fetch " + std::string(request.matches[1]));
                        auto it = m_pictures.find(request.matches[1]);
                        if (it == m_pictures.end())
                            response.status = 404;
                        else
                            response.set_content(it->second, "image/png");
                    });
          }) {}

    std::string url() const { return m_server.url(); }
    void setReplies(std::string json) {
        std::lock_guard lock(m_mutex);
        m_replies = std::move(json);
    }
    void setPicture(const std::string& id, std::string bytes) {
        std::lock_guard lock(m_mutex);
        m_pictures[id] = std::move(bytes);
    }
    void setMessageStatus(int status) {
        std::lock_guard lock(m_mutex);
        m_messageStatus = status;
    }
    std::vector<std::string> requests() const {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    std::vector<std::string> keys() const {
        std::lock_guard lock(m_mutex);
        return m_keys;
    }
    std::string upload(const std::string& id) const {
        std::lock_guard lock(m_mutex);
        auto it = m_uploads.find(id);
        return it == m_uploads.end() ? "" : it->second;
    }
    // Parses each recorded message body in send order; a body that is not JSON becomes a default
    // Value instead of being dropped, so the indices still match the order of sending.
    std::vector<Value> messages() const {
        std::vector<Value> out;
        for (auto& r : requests())
            if (r.rfind("message ", 0) == 0)
                out.push_back(core::Json::parse(r.substr(8)).value_or(Value()));
        return out;
    }

private:
    // Mutable so that the const readers can lock it; it guards all the state shared between the
    // handlers and the accessors.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::vector<std::string> m_keys;
    std::map<std::string, std::string> m_uploads;
    std::map<std::string, std::string> m_pictures;
    std::string m_replies = "[]";
    int m_messageStatus = 200;
    LoopbackServer m_server; // last: it stops before the state its handlers use goes away
};

} // namespace

class FeedbackClientTest : public testing_support::TestEnvironment {
protected:
    // Writes only the server setting; the tests change servers between rounds by calling this
    // again before the next round.
    void useServer(const std::string& url) {
        testing_support::writeSettings(bundle, {{FeedbackClient::serverSetting, url}});
    }
    void waitForSync(FeedbackClient& c) {
        // Fails the test if the round is still running after 30 seconds of run-loop time.
        ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !c.isSynchronizing(); }, 30));
    }

    // Built with the fixture, before any test step; the restarted clients later in the tests read
    // the same stored conversation.
    FeedbackClient client;
};

TEST_F(FeedbackClientTest, PostedMessageJoinsAtOnceAndSurvivesARestart) {
    EXPECT_TRUE(client.conversation().empty());
    // Taking the clock just before and just after post pins created_at to the moment of posting.
    auto before = nowMilliseconds();
    client.post({{"content", "你好, developer"}});
    auto after = nowMilliseconds();
    ASSERT_EQ(client.conversation().size(), 1u);
    const Value& entry = client.conversation()[0];
    EXPECT_EQ(*text(entry, "type"), "user_reply");
    EXPECT_EQ(*text(entry, "content"), "你好, developer");
    EXPECT_EQ(*text(entry, "state"), "pending");
    auto createdAt = entry.find("created_at")->asInteger();
    ASSERT_TRUE(createdAt);
    EXPECT_GE(*createdAt, before);
    EXPECT_LE(*createdAt, after);
    EXPECT_FALSE(client.isSynchronizing()); // no key, no server

    // A second client on the same home sees the identical conversation, so post stored the entry
    // straight away.
    FeedbackClient restarted;
    EXPECT_EQ(restarted.conversation(), client.conversation());
}

TEST_F(FeedbackClientTest, PayloadWithoutTextAddsNothing) {
    // Only a non-empty string under "content" makes an entry; an integer content, or text under
    // any other key, adds nothing.
    const std::pair<const char*, Value::Dictionary> cases[] = {
        {"empty payload", {}},
        {"empty text", {{"content", ""}}},
        {"not a text", {{"content", 5}}},
        {"other keys only", {{"text", "hi"}}},
    };
    for (auto& [name, payload] : cases) {
        SCOPED_TRACE(name);
        client.post(payload);
        EXPECT_TRUE(client.conversation().empty());
    }
}

TEST_F(FeedbackClientTest, PendingEntriesGoInOrderAndRepliesJoinByTime) {
    // postVoice is refused until voice is enabled.
    client.setVoiceEnabled(true);
    client.post({{"content", "one"}});
    ASSERT_TRUE(client.postPicture(core::Data::fromString("PNG bytes")));
    ASSERT_TRUE(client.postVoice(tone(0.5)));
    auto conversation = client.conversation();
    // Picture and voice entries carry their generated identifiers under pic_id and audio_id, and
    // the server's upload paths must match these.
    std::string pictureId = *text(conversation[1], "pic_id");
    std::string voiceId = *text(conversation[2], "audio_id");
    auto firstTime = *conversation[0].find("created_at")->asInteger();

    FeedbackServer server;
    // A created_at far in the future puts that reply after every posted entry, while firstTime - 1
    // puts r1 before the first one.
    auto later = nowMilliseconds() + 1000000;
    // Only r1 and the reply with numeric id 2 are well formed; r3 has a path-like pic_id, and the
    // others lack an id, have a non-integer time or are not objects, so all of those are left out.
    server.setReplies(R"([
        {"reply_id": "r1", "created_at": )" +
                      std::to_string(firstTime - 1) + R"(, "content": "welcome"},
        {"reply_id": 2, "created_at": )" +
                      std::to_string(later) + R"(, "pic_id": "p1"},
        {"reply_id": "r3", "created_at": 5, "pic_id": "../../identity"},
        {"created_at": 6, "content": "no id"},
        {"reply_id": "r4", "created_at": "yesterday", "content": "no time"},
        "junk", 7, null])");
    server.setPicture("p1", "reply picture");
    useServer(server.url());
    client.setAppKey("0123456789abcdef01234567");
    waitForSync(client);

    auto requests = server.requests();
    // Seven requests: each entry's upload, if it has one, followed by its message, in posting
    // order, then one replies request and one picture fetch.
    ASSERT_EQ(requests.size(), 7u);
    EXPECT_EQ(requests[0].substr(0, 8), "message ");
    EXPECT_EQ(requests[1], "pictures " + pictureId); // a picture goes before its entry
    EXPECT_EQ(requests[2].substr(0, 8), "message ");
    EXPECT_EQ(requests[3], "voices " + voiceId);
    EXPECT_EQ(requests[4].substr(0, 8), "message ");
    EXPECT_EQ(requests[5].substr(0, 8), "replies ");
    EXPECT_EQ(requests[6], "fetch p1"); // only the reply's picture whose identifier is sound
    EXPECT_EQ(server.upload(pictureId), "PNG bytes");
    // Voice uploads are Ogg containers, whose data begins with "OggS".
    EXPECT_EQ(server.upload(voiceId).substr(0, 4), "OggS");
    auto messages = server.messages();
    EXPECT_EQ(*messages[0].find("content"), Value("one"));
    EXPECT_EQ(*messages[2].find("audio_id"), Value(voiceId));
    // audio_length is the duration of the samples: 8000 samples at 16 kHz make 0.5 s.
    EXPECT_NEAR(*messages[2].find("audio_length")->asReal(), 0.5, 1e-9);
    for (auto& key : server.keys())
        EXPECT_EQ(key, "0123456789abcdef01234567");

    auto& now = client.conversation();
    EXPECT_EQ(column(now, "reply_id")[0], "r1");
    // Replies are merged by created_at, so r1 comes before the first posted entry and reply 2
    // after the last.
    EXPECT_EQ(column(now, "type"),
              (std::vector<std::string>{"dev_reply", "user_reply", "user_reply", "user_reply", "dev_reply"}));
    // Uploaded entries change to "sent", and replies carry no state at all.
    EXPECT_EQ(column(now, "state"), (std::vector<std::string>{"-", "sent", "sent", "sent", "-"}));
    // A numeric reply_id of 2 is stored as the string "2".
    EXPECT_EQ(*text(now[4], "reply_id"), "2");
    EXPECT_EQ(client.pictureForIdentifier("p1"), core::Data::fromString("reply picture"));

    // Replies already held are not added twice; nothing is sent again.
    client.synchronize();
    waitForSync(client);
    // Still five entries and three messages: replies already held are skipped, and sent entries
    // are not sent again.
    EXPECT_EQ(client.conversation().size(), 5u);
    EXPECT_EQ(server.messages().size(), 3u);

    FeedbackClient restarted;
    EXPECT_EQ(restarted.conversation(), client.conversation());
}

TEST_F(FeedbackClientTest, EntriesTheServerDidNotTakeStayPendingUntilItDoes) {
    // refusing answers messages with status 500, and hanging never answers, so only the client's
    // timeout ends that round.
    FeedbackServer refusing;
    refusing.setMessageStatus(500);
    LoopbackServer hanging([&](httplib::Server& s) {
        s.Post("/feedback/messages", [&](const httplib::Request&, httplib::Response&) { hanging.hang(); });
    });
    // A 0.5 s timeout keeps the no-answer case short.
    client.setTimeout(0.5);
    client.post({{"content", "one"}});
    client.post({{"content", "two"}});
    // An error status, a URL where nothing listens, and a server that never answers must each
    // leave both entries pending.
    const std::pair<const char*, std::string> cases[] = {{"server error", refusing.url()},
                                                         {"offline", LoopbackServer::unusedUrl()},
                                                         {"no answer", hanging.url()}};
    for (auto& [name, url] : cases) {
        SCOPED_TRACE(name);
        useServer(url);
        client.setAppKey("key");
        waitForSync(client);
        EXPECT_EQ(column(client.conversation(), "state"), (std::vector<std::string>{"pending", "pending"}));
    }
    EXPECT_EQ(refusing.messages().size(), 1u); // the first failure ends the round

    FeedbackServer server;
    useServer(server.url());
    client.synchronize();
    client.synchronize(); // asked again during the round: one more round, nothing sent twice
    waitForSync(client);
    EXPECT_EQ(column(client.conversation(), "state"), (std::vector<std::string>{"sent", "sent"}));
    auto messages = server.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(*messages[0].find("content"), Value("one"));
    EXPECT_EQ(*messages[1].find("content"), Value("two"));
}

// The leaving client is destroyed while its first message request hangs on the server.
TEST_F(FeedbackClientTest, AClientThatGoesMidRoundReturnsAtOnceAndKeepsWhatWasNotSentPending) {
    LoopbackServer slow;
    slow.on("/feedback/messages", [&](const httplib::Request&, httplib::Response&) { slow.hang(); });
    useServer(slow.url());
    auto leaving = std::make_unique<FeedbackClient>();
    for (const char* content : {"one", "two", "three"})
        leaving->post({{"content", content}});
    leaving->setAppKey("key");
    // Waits until the slow server has received a request, so the reset below happens in the middle
    // of a round.
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !slow.received().empty(); }, 30));

    auto before = std::chrono::steady_clock::now();
    leaving.reset();
    // Destruction must not wait for the hung request: it has to return within 50 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));
    slow.release();
    // Runs the main loop for 0.2 s with no stop condition, so a late completion of the released
    // request has the chance to run.
    core::RunLoop::main().runUntil([] { return false; }, 0.2);

    // The next run has all three, still pending, and sends them.
    EXPECT_EQ(column(client.conversation(), "state"),
              (std::vector<std::string>{"pending", "pending", "pending"}));
    FeedbackServer server;
    useServer(server.url());
    client.setAppKey("key");
    waitForSync(client);
    EXPECT_EQ(column(client.conversation(), "state"), (std::vector<std::string>{"sent", "sent", "sent"}));
}

TEST_F(FeedbackClientTest, RepliesOfTheWrongShapeChangeNothing) {
    FeedbackServer server;
    useServer(server.url());
    client.setAppKey("key");
    client.post({{"content", "one"}});
    waitForSync(client);
    // Non-JSON text, a single object where a list belongs, and an empty body must each leave the
    // conversation as it was.
    for (const char* answer : {"not json", R"({"reply_id": "r1", "created_at": 1, "content": "x"})", ""}) {
        SCOPED_TRACE(answer);
        server.setReplies(answer);
        client.synchronize();
        waitForSync(client);
        EXPECT_EQ(column(client.conversation(), "content"), std::vector<std::string>{"one"});
    }
}

TEST_F(FeedbackClientTest, DamagedConversationIsKeptAsideAndReadableEntriesStay) {
    const std::string path = home / "Library/Feedback/conversation.plist";
    // A property list that breaks off is written where the conversation is stored.
    home.write("Library/Feedback/conversation.plist", "<plist><array><dict>");
    EXPECT_TRUE(client.conversation().empty());
    // The unreadable file is moved unchanged to conversation.broken.plist, and the client starts
    // with an empty conversation.
    EXPECT_EQ(core::FileManager::readFile(home / "Library/Feedback/conversation.broken.plist"),
              core::Data::fromString("<plist><array><dict>"));
    client.post({{"content", "after"}});

    // A readable array with one real entry and two non-entries: the entry is kept, and because the
    // first .broken name is already taken, the whole original goes to conversation.broken-2.plist.
    Value::Array mixed{
        Value(Value::Dictionary{{"type", "dev_reply"}, {"content", "kept"}, {"created_at", 5}}),
        Value("not an entry"), Value(3)};
    ASSERT_TRUE(core::PropertyList::writeFile(path, Value(mixed)));
    FeedbackClient restarted;
    EXPECT_EQ(column(restarted.conversation(), "content"), std::vector<std::string>{"kept"});
    EXPECT_EQ(core::PropertyList::readFile(home / "Library/Feedback/conversation.broken-2.plist"),
              Value(mixed));
    // A third client, reading after the repair, still sees only "kept".
    FeedbackClient again;
    EXPECT_EQ(column(again.conversation(), "content"), std::vector<std::string>{"kept"});
}

TEST_F(FeedbackClientTest, PictureIdentifiersNeverNameAFileOutsideThePictureFolder) {
    home.write("Library/Feedback/secret", "feedback folder");
    home.write("Library/secret", "library");
    home.write("secret", "home");
    // Traversals, absolute paths, empty or dot names, nested paths and a name that does not exist
    // all give nullopt for both pictures and voices, even though a file named secret exists at
    // three of the levels these reach.
    for (const char* id : {"../secret", "../../secret", "../../../secret", "/etc/passwd", "", ".", "..",
                           "a/b", "secret.png", "Pictures/../../secret"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(client.pictureForIdentifier(id), std::nullopt);
        EXPECT_EQ(client.voicePathForIdentifier(id), std::nullopt);
    }
    // A 65-character name is refused even though it is made only of letters.
    EXPECT_EQ(client.pictureForIdentifier(std::string(65, 'a')), std::nullopt);
    // Empty picture data is refused.
    EXPECT_FALSE(client.postPicture({}));
    ASSERT_TRUE(client.postPicture(core::Data::fromString("picture")));
    auto id = *text(client.conversation().back(), "pic_id");
    // Generated identifiers pass isIdentifier, so the picture can be read back by its own id.
    EXPECT_TRUE(FeedbackClient::isIdentifier(id));
    EXPECT_EQ(client.pictureForIdentifier(id), core::Data::fromString("picture"));
    EXPECT_EQ(client.pictureForIdentifier("unknown"), std::nullopt);
}

TEST_F(FeedbackClientTest, VoiceMessageIsAnOggOpusFileOfItsLength) {
    auto samples = tone(1.0);
    EXPECT_FALSE(client.postVoice(samples)); // voice messages are off until switched on
    client.setVoiceEnabled(true);
    // Zero samples are refused even with voice enabled.
    EXPECT_FALSE(client.postVoice({}));
    EXPECT_TRUE(client.conversation().empty());

    ASSERT_TRUE(client.postVoice(samples));
    const Value& entry = client.conversation().back();
    EXPECT_EQ(*text(entry, "type"), "user_reply");
    // A voice entry has no content key at all.
    EXPECT_EQ(entry.find("content"), nullptr);
    EXPECT_DOUBLE_EQ(*entry.find("audio_length")->asReal(), 1.0);
    auto path = client.voicePathForIdentifier(*text(entry, "audio_id"));
    ASSERT_TRUE(path);
    int error = 0;
    OggOpusFile* of = op_open_file(path->c_str(), &error);
    ASSERT_NE(of, nullptr) << error;
    // Opus decodes at 48 kHz, so op_pcm_total over 48000 is the length in seconds, which must be
    // within 0.02 of the one second of samples.
    EXPECT_NEAR(static_cast<double>(op_pcm_total(of, -1)) / 48000.0, 1.0, 0.02);
    op_free(of);
}

TEST_F(FeedbackClientTest, VoiceFromAWavFileTakesOnlySixteenKilohertzMonoPcm) {
    client.setVoiceEnabled(true);
    // Builds a 16-bit PCM WAV file with a 16-byte fmt chunk of format 1, the given channels and
    // rate, and then a data chunk whose declared size can differ from the number of bytes actually
    // written.
    auto wav = [&](std::uint32_t rate, std::uint16_t channels, std::size_t sampleBytes,
                   std::uint32_t declared) {
        std::string out = "RIFF____WAVEfmt ";
        // Appends v in little-endian order using the given number of bytes.
        auto put = [&](std::uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i)
                out += static_cast<char>((v >> (8 * i)) & 0xff);
        };
        put(16, 4);
        put(1, 2);
        put(channels, 2);
        put(rate, 4);
        // The byte rate is rate × channels × 2 and the block alignment channels × 2, as each
        // sample takes 16 bits.
        put(rate * channels * 2, 4);
        put(channels * 2u, 2);
        put(16, 2);
        out += "data";
        put(declared, 4);
        out += std::string(sampleBytes, '\x01');
        return home.write("voice.wav", out);
    };
    // Refused: an 8 kHz rate, two channels, and a data chunk that declares 6400 bytes but holds
    // only 3200.
    EXPECT_FALSE(client.postVoiceFile(wav(8000, 1, 3200, 3200)));
    EXPECT_FALSE(client.postVoiceFile(wav(16000, 2, 3200, 3200)));
    EXPECT_FALSE(client.postVoiceFile(wav(16000, 1, 3200, 6400))); // cut short
    EXPECT_FALSE(client.postVoiceFile(home / "missing.wav"));
    EXPECT_TRUE(client.conversation().empty());

    ASSERT_TRUE(client.postVoiceFile(wav(16000, 1, 8000, 8000)));
    // 8000 bytes of 16-bit mono at 16 kHz are 4000 samples, which is 0.25 s.
    EXPECT_DOUBLE_EQ(*client.conversation().back().find("audio_length")->asReal(), 0.25);
}
