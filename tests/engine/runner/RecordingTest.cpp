// Session recordings: every kind of event comes back as it was written, damaged files are
// refused with their problem, the rolling recording keeps only the latest frames within its
// bounds, and a crash writes out what was recorded and says where it is.
#include <gtest/gtest.h>

#include <signal.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/platform/Http.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/runner/Recording.h"
#include "engine/runner/SessionRecorder.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/LoopbackServer.h"

namespace engine {
namespace {

using Type = RecordedEvent::Type;

// The tests compare decoded fields with these values, so nearly all of them differ from a default.
// noAds and firstFrame are left alone: the first test expects noAds to come back false, and the
// recorder moves firstFrame itself as old frames drop out.
RecordingStart SomeStart() {
    RecordingStart s;
    s.seed = 42;
    s.scene = "game";
    s.width = 800;
    s.height = 600;
    s.pixelScale = 2;
    s.tutorial = true;
    s.development = true;
    s.store = {{"GoldCurrent", int32_t{500}}, {"Name", std::string("Nettie")}};
    // The length 3 has to be given: built from a plain C string, this value would end at its
    // leading zero byte and be empty, and the test would no longer show that binary contents
    // survive.
    s.storeFiles = {{"inventory", std::string("\0\1\2", 3)}};
    s.folderFiles = {{"bindings.json", "{}"}};
    return s;
}

// Fields a kind of event does not use stay zero. The text has no parameter, so an event that
// carries one gets it after the call.
RecordedEvent Event(Type type, int32_t a = 0, int32_t b = 0, uint8_t button = 0, int64_t id = 0,
                    float x = 0, float y = 0) {
    RecordedEvent e;
    e.type = type;
    e.a = a;
    e.b = b;
    e.button = button;
    e.id = id;
    e.x = x;
    e.y = y;
    return e;
}

// A frame's real seconds that tell which frame it was.
double SecondsOf(uint64_t frame) {
    // Frame 0 gives 0.001 and frame 70 gives 0.071. The + 1 keeps the first frame from taking no
    // time at all. Readers compare with exact equality, so writing and checking must both go
    // through this function.
    return 0.001 * static_cast<double>(frame + 1);
}

class RecordingTest : public testing::GameTest {};

TEST_F(RecordingTest, EveryEventAndTheStartComeBackAsWritten) {
    // One event of each kind, with values picked to strain the layout: negative coordinates, an
    // axis at the lowest 16-bit value, a negative finger id and one above 32 bits (1LL << 40). The
    // size check further down compares totals only, so a new kind needs a line of its own here,
    // not a second line of a kind already listed.
    std::vector<RecordedEvent> events = {
        Event(Type::Resize, 1024, 768, 0, 0, 1.5f),
        Event(Type::KeyDown, 26),
        Event(Type::KeyUp, 26),
        Event(Type::MouseMotion, -3, 700),
        Event(Type::MouseDown, 10, 20, 1),
        Event(Type::MouseUp, 11, 21, 3),
        Event(Type::FingerDown, 0, 0, 0, -5, 0.25f, 0.75f),
        Event(Type::FingerMotion, 0, 0, 0, 1LL << 40, 0.5f, 0.5f),
        Event(Type::FingerUp, 0, 0, 0, 7, 1, 0),
        Event(Type::ControllerAdopted, 3),
        Event(Type::ControllerAxis, 3, -32768, 1),
        Event(Type::ControllerButtonDown, 3, 0, 11),
        Event(Type::ControllerButtonUp, 3, 0, 11),
        Event(Type::ControllerRemoved, 3),
        Event(Type::FocusLost),
        Event(Type::FocusGained),
        Event(Type::Quit),
        Event(Type::HttpReply, 0, 0, 1, 4),
    };
    // Fifteen bytes: 13 of text, the written \0 and the literal's own terminator. The reply
    // therefore ends in two zero bytes, which must come back too.
    events.back().text = std::string("{\"games\": []}\0", 15);
    ASSERT_EQ(events.size(), RecordedEvent::kLastType) << "a kind of event is not tried here";
    // A recording is its start followed by its frames, with nothing to close it.
    // EncodeRecordedFrame appends to the string it is given, so the order of these calls is the
    // order of the frames in the file.
    std::string bytes = EncodeRecordingStart(SomeStart());
    EncodeRecordedFrame(0.016, events, bytes);
    // A frame without events is still written, because its real seconds count in a replay.
    EncodeRecordedFrame(0.5, {}, bytes);

    auto read = DecodeRecording(bytes, "session.rec");
    ASSERT_TRUE(read.ok()) << read.error();
    const RecordingStart& s = read->start;
    EXPECT_EQ(s.seed, 42u);
    EXPECT_EQ(s.scene, "game");
    EXPECT_EQ(s.width, 800);
    EXPECT_EQ(s.pixelScale, 2.0f);
    EXPECT_TRUE(s.tutorial);
    EXPECT_FALSE(s.noAds);
    EXPECT_TRUE(s.development);
    EXPECT_EQ(s.store, SomeStart().store);
    EXPECT_EQ(s.storeFiles, SomeStart().storeFiles);
    EXPECT_EQ(s.folderFiles, SomeStart().folderFiles);
    ASSERT_EQ(read->frames.size(), 2u);
    EXPECT_EQ(read->frames[0].realSeconds, 0.016);
    EXPECT_EQ(read->frames[0].events, events);
    EXPECT_TRUE(read->frames[1].events.empty());
}

// A recording of version 1 written by hand from the documented layout: it stays readable, and
// the writer still writes its very bytes (a change to the layout needs a new version).
TEST_F(RecordingTest, TheVersionOneLayoutStaysReadableAndIsWhatTheWriterWrites) {
    const std::string file = std::string(PELAGIC_TEST_FIXTURES) + "/recordings/short-session.rec";
    auto read = ReadRecording(file);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->start.seed, 7u);
    EXPECT_EQ(read->start.scene, "game");
    EXPECT_TRUE(read->start.noAds);
    EXPECT_FALSE(read->start.tutorial);
    ASSERT_EQ(read->frames.size(), 4u);
    EXPECT_EQ(read->frames[2].realSeconds, 0.5);
    ASSERT_EQ(read->frames[3].events.size(), 3u);
    EXPECT_EQ(read->frames[3].events[1].type, Type::HttpReply);
    EXPECT_EQ(read->frames[3].events[1].text, "[]");

    // Encoding what was just decoded and comparing bytes checks both directions at once: a field
    // the reader drops or the writer lays out differently shows up as a difference.
    std::string written = EncodeRecordingStart(read->start);
    for (const RecordedFrame& f : read->frames)
        EncodeRecordedFrame(f.realSeconds, f.events, written);
    // Binary mode matters: in text mode some platforms translate line ends, and the bytes would no
    // longer match.
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(written == std::string(std::istreambuf_iterator<char>(in), {}));
}

TEST_F(RecordingTest, DamagedRecordingsAreRefusedWithTheirProblem) {
    const std::string start = EncodeRecordingStart(SomeStart());
    // Each call copies the intact start and appends one frame, so the damage in a case lies in
    // that frame alone.
    auto frame = [&](double seconds, std::vector<RecordedEvent> events) {
        std::string out = start;
        EncodeRecordedFrame(seconds, events, out);
        return out;
    };
    std::string bad_type = frame(0.1, {Event(Type::Quit)});
    // A Quit event carries no data, so its type is the last byte of the recording and can be
    // overwritten in place.
    bad_type.back() = 99;
    std::string long_start = start;
    // No frame follows this start, so the extra byte it claims lies past the end of the input and
    // the decoder has to notice.
    long_start[12] = static_cast<char>(long_start[12] + 1);  // the start claims a byte more
    RecordingStart bad_scene = SomeStart();
    // The encoder writes this name as it is given, and so it does the file name below. Refusing
    // them is the decoder's work, which is why these cases go through EncodeRecordingStart and
    // fail only on reading.
    bad_scene.scene = "../etc";
    RecordingStart bad_file = SomeStart();
    bad_file.folderFiles = {{"../../.bashrc", "echo"}};
    // Each case holds whole bytes and a part of the expected error. The last one keeps ten bytes
    // after the start: eight for the frame's seconds and two for its event count. The count still
    // promises one event, but the event itself is cut off.
    struct Case {
        const char* what;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"unknown event", bad_type, "unknown event type 99"},
        {"negative frame time", frame(-1, {}), "frame 0 took -1 s"},
        {"frame time not a number", frame(std::nan(""), {}), "which no frame can"},
        {"impossible resize", frame(0.1, {Event(Type::Resize, 0, 10, 0, 0, 1)}), "impossible"},
        {"start longer than it says", long_start, "cut short"},
        {"scene that is a path", EncodeRecordingStart(bad_scene), "is not a scene name"},
        {"file outside the folder", EncodeRecordingStart(bad_file), "not a plain file name"},
        {"event count past the end", frame(0.1, {Event(Type::Quit)}).substr(0, start.size() + 10),
         "cut short"},
    };
    for (const Case& c : cases) {
        auto read = DecodeRecording(c.bytes, "bug.rec");
        ASSERT_FALSE(read.ok()) << c.what;
        // rfind with position 0 can match only at the very start, so the error must open with the
        // name that was passed to DecodeRecording.
        EXPECT_EQ(read.error().rfind("bug.rec: ", 0), 0u) << c.what << ": " << read.error();
        EXPECT_NE(read.error().find(c.problem), std::string::npos)
            << c.what << ": " << read.error();
    }
}

TEST_F(RecordingTest, RollingRecordingKeepsTheLatestFramesWithinItsBounds) {
    const std::filesystem::path rolling = SessionRecorder::RollingFile(dataDir());
    SessionRecorder::Options o;
    o.rolling = rolling;
    // Small bounds make the dropping visible: at most three closed chunks of ten frames are kept,
    // besides the chunk being filled.
    o.chunkFrames = 10;
    o.chunks = 3;
    o.rewriteEveryFrames = 25;
    auto started = SessionRecorder::Start(SomeStart(), o);
    ASSERT_TRUE(started.ok()) << started.error();
    SessionRecorder& r = *started.value();
    // Frames 0 to 104 close ten chunks and leave 100 to 104 open. Chunks 70-79, 80-89 and 90-99
    // remain, so the file should start at frame 70 and hold 30 + 5 = 35 frames.
    for (uint64_t f = 0; f < 105; ++f) {
        // Events added before EndFrame belong to the frame it closes. The key's number is the
        // frame's number, so both the event and the seconds tell later which frame was read.
        r.Add(Event(Type::KeyDown, static_cast<int32_t>(f)));
        r.EndFrame(SecondsOf(f));
    }
    // 105 is no multiple of rewriteEveryFrames, so the last frames reach the file through Finish.
    // Reading before it could miss them.
    ASSERT_TRUE(r.Finish().ok());
    auto read = ReadRecording(rolling);
    ASSERT_TRUE(read.ok()) << read.error();
    // Three closed chunks of ten and the five frames under way.
    EXPECT_EQ(read->start.firstFrame, 70u);
    ASSERT_EQ(read->frames.size(), 35u);
    for (size_t i = 0; i < read->frames.size(); ++i) {
        const uint64_t f = 70 + i;
        EXPECT_EQ(read->frames[i].realSeconds, SecondsOf(f)) << "frame " << f;
        ASSERT_EQ(read->frames[i].events.size(), 1u);
        EXPECT_EQ(read->frames[i].events[0].a, static_cast<int32_t>(f));
    }

    // A byte bound below the chunks' count drops the oldest chunks sooner.
    o.rollingBytes = 2 * 10 * (8 + 2 + 5);  // two chunks of ten one-key frames
    // The variable r refers to the recorder being replaced here, so from now on calls go through
    // started.
    started = SessionRecorder::Start(SomeStart(), o);
    ASSERT_TRUE(started.ok()) << started.error();
    for (uint64_t f = 0; f < 100; ++f) {
        started.value()->Add(Event(Type::KeyDown, 1));
        started.value()->EndFrame(SecondsOf(f));
    }
    ASSERT_TRUE(started.value()->Finish().ok());
    read = ReadRecording(rolling);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->start.firstFrame, 80u);
    EXPECT_EQ(read->frames.size(), 20u);
    // The byte bound covers the frames alone; the start's own size comes on top of it.
    EXPECT_LE(std::filesystem::file_size(rolling), EncodeRecordingStart(SomeStart()).size() + 300);
}

// A session hears each network reply with its request's number as its callback gets it; a replay
// sends nothing and hands a request its recorded reply after the frame's other tasks, as the
// session's came.
TEST_F(RecordingTest, NetworkRepliesAreHeardAndAReplayHandsThemBackWhereTheyCame) {
    Http::AllowPrivateHosts(true);  // the server is on this machine
    testing::LoopbackServer server(testing::LoopbackServer::Bodies({{"/list", "three games"}}));
    std::vector<Http::Reply> heard;
    // The listener holds a reference to heard, so it is taken off again further down, before the
    // replay part.
    Http::SetReplyListener([&](const Http::Reply& r) { heard.push_back(r); });
    int answered = 0;
    std::vector<std::string> order;
    Http::GetText(server.Url("/list"), [&](Result<std::string> r) {
        ++answered;
        order.push_back(r.ok() ? "list" : r.error());
    });
    // Waits up to ten seconds (2000 times 5 ms) without pumping. The reply has then arrived but
    // its callback has not run, which lets the task posted next show that it still goes first.
    for (int i = 0; i < 2000 && Http::InFlight() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    MainThreadQueue::Post([&] { order.push_back("task"); });
    MainThreadQueue::Pump();
    ASSERT_EQ(answered, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"task", "list"}))
        << "a reply runs after the frame's other tasks, however early it came";
    // Port 1 on this machine is expected to have no listener, so the request fails and its reply
    // carries the error text as its body. This wait pumps in its loop, as only the answer matters
    // here and not its place among other tasks.
    Http::GetText("http://127.0.0.1:1/", [&](Result<std::string>) { ++answered; });
    for (int i = 0; i < 2000 && answered < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        MainThreadQueue::Pump();
    }
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].request, 0u);
    EXPECT_TRUE(heard[0].ok);
    EXPECT_EQ(heard[0].body, "three games");
    EXPECT_EQ(heard[1].request, 1u);
    EXPECT_FALSE(heard[1].ok);
    EXPECT_NE(heard[1].body.find("127.0.0.1:1"), std::string::npos) << heard[1].body;

    Http::SetReplyListener({});
    // Numbering starts again at 0, so the two requests below get the numbers 0 and 1 that the
    // recorded replies name. Without this they would go on from the session's numbers and no reply
    // would fit.
    Http::ResetRequests();
    Http::SetReplaying(true);
    order.clear();
    Http::GetText(server.Url("/list"), [&](Result<std::string> r) {
        order.push_back(r.ok() ? r.value() : "error " + r.error());
    });
    Http::GetBytes(server.Url("/list"), [&](Result<std::vector<std::uint8_t>> r) {
        order.push_back(r.ok() ? "bytes" : "error " + r.error());
    });
    EXPECT_EQ(Http::InFlight(), 0) << "a replay sends nothing";
    MainThreadQueue::Pump();
    EXPECT_TRUE(order.empty());
    // The replies come in reverse order: number 1 finds the GetBytes request and number 0 the
    // GetText one, so they are matched by number while the callbacks run in order of delivery. The
    // body "two games" differs from what the server would send, which shows that it came from the
    // recording.
    Http::DeliverRecorded({1, false, "GET failed: timed out"});
    Http::DeliverRecorded({0, true, "two games"});
    MainThreadQueue::Post([&] { order.push_back("task"); });
    MainThreadQueue::Pump();
    EXPECT_EQ(order,
              (std::vector<std::string>{"task", "error GET failed: timed out", "two games"}));
    EXPECT_EQ(server.Hits("/list"), 1) << "only the session's request reached the server";
}

// Records 50 frames into a whole-session file and the rolling one, then crashes as `crash` does.
void RecordThenCrash(const std::filesystem::path& folder, void (*crash)()) {
    SessionRecorder::Options o;
    o.file = folder / "session.rec";
    o.rolling = SessionRecorder::RollingFile(folder);
    o.rewriteEveryFrames = 1000;  // nothing written before the crash but the file's start
    auto started = SessionRecorder::Start(SomeStart(), o);
    // An abort here also ends the process, but without the crash message, so the death test still
    // fails instead of passing for the wrong reason.
    if (!started)
        std::abort();
    SessionRecorder::InstallCrashReport();
    for (uint64_t f = 0; f < 50; ++f) {
        started.value()->Add(Event(Type::KeyDown, static_cast<int32_t>(f)));
        started.value()->EndFrame(SecondsOf(f));
    }
    // The recorder is still alive in this function when the crash comes. Neither Finish nor its
    // destructor has run, so the frames can reach the files only through the crash report.
    crash();
}

// raise sends the signal to the calling thread and does not return before a handler has run, so
// the crash happens at a known point after the last frame.
void CrashOnSignal() {
    ::raise(SIGSEGV);
}
void CrashOnException() {
    // Out through a noexcept function: std::terminate.
    const std::function<void()> fall = [] { throw std::runtime_error("the reef fell in"); };
    // The exception cannot pass the noexcept lambda. If it could, it would unwind RecordThenCrash
    // and destroy the recorder, and gtest would report a thrown exception in place of a death.
    [&]() noexcept { fall(); }();
}

using RecordingCrashDeathTest = RecordingTest;

// The suite's name ends in DeathTest, which makes gtest run it ahead of the ordinary suites,
// before their tests have started threads that a forked process would lack.
TEST_F(RecordingCrashDeathTest, ACrashWritesOutTheRecordingAndSaysWhereItIs) {
    const std::string rolling = SessionRecorder::RollingFile(dataDir()).string();
    const std::string whole = (dataDir() / "session.rec").string();
    // The expected text is used as a regular expression, so its literal parentheses are escaped.
    struct Case {
        void (*crash)();
        const char* says;
    } cases[] = {
        {&CrashOnSignal, "crashed \\(SIGSEGV\\);"},
        {&CrashOnException, "crashed \\(an uncaught exception: the reef fell in\\);"},
    };
    for (const Case& c : cases) {
        // Files left by the signal case would otherwise satisfy the checks of the exception case
        // even if nothing was written.
        std::filesystem::remove_all(dataDir() / "recordings");
        std::filesystem::remove(whole);
        // The statement runs in a child process. Its memory is lost to this one, so the files are
        // the only result that can be checked afterwards.
        EXPECT_DEATH(RecordThenCrash(dataDir(), c.crash),
                     std::string(c.says) + " this session's input is recorded in " + whole +
                         " \\(the last minutes in " + rolling + "\\)");
        for (const std::string& file : {whole, rolling}) {
            auto read = ReadRecording(file);
            ASSERT_TRUE(read.ok()) << read.error();
            // Fifty frames fit within the default bounds, so the rolling file holds the whole
            // session just as the other one does.
            ASSERT_EQ(read->frames.size(), 50u) << file;
            EXPECT_EQ(read->frames.back().realSeconds, SecondsOf(49)) << file;
        }
    }
}

}  // namespace
}  // namespace engine
