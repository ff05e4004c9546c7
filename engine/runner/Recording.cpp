/*
 * Turns recordings of play into bytes and back. A file is a magic, a version and a length-prefixed
 * start block, followed by frames up to the end of the file, each a duration with its events. The
 * encoders append fields with Put and PutText, and DecodeRecording pulls them out again through
 * Reader. Fields carry no tags, so ReadStart and EncodeRecordingStart, like ReadEvent and
 * PutEvent, must agree on order and width; a change to one needs the same change to the other.
 */
#include "engine/runner/Recording.h"

#include <fmt/format.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "engine/platform/DataFolder.h"
#include "engine/platform/InstanceLock.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'P', 'E', 'L', 'A', 'G', 'R', 'E', 'C'};
// Generous for any real window, small enough that a corrupt size is caught.
constexpr int32_t kMaxSide = 1 << 16;
// A frame of more than an hour is not a frame but a damaged file.
constexpr double kMaxFrameSeconds = 3600.0;

// Put and Get copy numbers in the machine's own byte order, without swapping.
static_assert(std::endian::native == std::endian::little, "recordings are little-endian");

// The width in the file is the width of T. Where T is deduced from a member, changing that
// member's type changes the format. T must be trivially copyable for the byte copy to be valid.
template <class T>
void Put(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

// The length comes first and there is no terminator, so zero bytes inside survive: "abc" takes 7
// bytes, four of them the length.
void PutText(std::string& out, std::string_view text) {
    Put<uint32_t>(out, static_cast<uint32_t>(text.size()));
    out.append(text);
}

// Reads from the bytes, remembering the first problem; every read after it gives zeros.
class Reader {
public:
    // The offset counts from the start of the file, even when the view ends early, so error
    // positions match the file. It must not lie past the end of the view, as Take subtracts it
    // from the size.
    Reader(std::string_view bytes, size_t offset) : bytes_(bytes), at_(offset) {}

    template <class T>
    T Get(const char* what) {
        T value{};
        if (!Take(sizeof(T), what))
            return value;
        std::memcpy(&value, bytes_.data() + at_ - sizeof(T), sizeof(T));
        return value;
    }
    std::string Text(const char* what) {
        const uint32_t size = Get<uint32_t>(what);
        // The length is held against the bytes left before the string is made, so a damaged one
        // cannot cause a huge allocation.
        if (!Take(size, what))
            return {};
        return std::string(bytes_.substr(at_ - size, size));
    }
    // Keeps the first problem, since later ones tend to follow from it. The position is where
    // reading stands, which for a value that was read and then refused lies after it.
    void Fail(std::string problem) {
        if (problem_.empty())
            problem_ = fmt::format("{} (at byte {})", problem, at_);
    }
    bool ok() const { return problem_.empty(); }
    bool atEnd() const { return at_ >= bytes_.size(); }
    size_t offset() const { return at_; }
    const std::string& problem() const { return problem_; }

private:
    bool Take(size_t size, const char* what) {
        if (!ok())
            return false;
        // Compares with what is left instead of adding, so a huge size cannot overflow: at byte 7
        // of 10, a size of 4 exceeds the 3 left, and nothing is consumed.
        if (size > bytes_.size() - at_) {
            Fail(fmt::format("cut short: {} runs past the end of the file", what));
            return false;
        }
        at_ += size;
        return true;
    }

    std::string_view bytes_;
    size_t at_;
    std::string problem_;
};

// Letters, digits, '_' and '-' pass, so a name cannot hold a path: "../menu" fails at its first
// dot. The ranges are spelled out, so the locale plays no part.
bool SceneNameIsPlain(const std::string& name) {
    if (name.empty())
        return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!plain)
            return false;
    }
    return true;
}

void ReadStart(Reader& in, RecordingStart& s) {
    s.seed = in.Get<uint32_t>("the seed");
    s.scene = in.Text("the scene");
    s.width = in.Get<int32_t>("the width");
    s.height = in.Get<int32_t>("the height");
    s.pixelScale = in.Get<float>("the pixel scale");
    const uint8_t flags = in.Get<uint8_t>("the switches");
    s.tutorial = (flags & 1) != 0;
    s.noAds = (flags & 2) != 0;
    s.development = (flags & 4) != 0;
    s.firstFrame = in.Get<uint64_t>("the first frame");
    if (!in.ok())
        return;
    if (!SceneNameIsPlain(s.scene))
        return in.Fail("the scene \"" + s.scene + "\" is not a scene name");
    if (s.width < 1 || s.width > kMaxSide || s.height < 1 || s.height > kMaxSide)
        return in.Fail(fmt::format("the window size {}x{} is impossible", s.width, s.height));
    // Negated so that NaN, for which both comparisons are false, is refused too.
    if (!(s.pixelScale > 0.0f && s.pixelScale < 64.0f))
        return in.Fail(fmt::format("the pixel scale {} is impossible", s.pixelScale));
    // Three bits are in use: 5 means tutorial and development, and 8 or more is refused.
    if ((flags & ~7u) != 0)
        return in.Fail(fmt::format("unknown switches {:#x}", flags));

    const uint32_t values = in.Get<uint32_t>("the store's value count");
    // The count is not used to reserve memory, and the first failed read ends the loop, so a
    // damaged count stops where the bytes run out.
    for (uint32_t i = 0; i < values && in.ok(); ++i) {
        std::string key = in.Text("a store key");
        const uint8_t kind = in.Get<uint8_t>("a store value's kind");
        if (kind == 0) {
            s.store.emplace_back(std::move(key), in.Get<int32_t>("a store number"));
        } else if (kind == 1) {
            s.store.emplace_back(std::move(key), in.Text("a store text"));
        } else {
            in.Fail(fmt::format("store value \"{}\" has an unknown kind {}", key, kind));
        }
    }
    const uint32_t files = in.Get<uint32_t>("the store's file count");
    for (uint32_t i = 0; i < files && in.ok(); ++i) {
        // Read in a statement of its own: C++ does not fix the order in which a call's arguments
        // are evaluated, and the name has to be read before the contents.
        std::string name = in.Text("a store file's name");
        s.storeFiles.emplace_back(std::move(name), in.Text("a store file"));
    }
    const uint32_t folder_files = in.Get<uint32_t>("the data folder's file count");
    for (uint32_t i = 0; i < folder_files && in.ok(); ++i) {
        std::string name = in.Text("a data folder file's name");
        if (in.ok() && !IsRecordableFolderFile(name))
            return in.Fail("the data folder file \"" + name + "\" is not a plain file name");
        s.folderFiles.emplace_back(std::move(name), in.Text("a data folder file"));
    }
}

// Which fields are filled, and what they hold, depends on the type; the others keep the values the
// caller's event was made with.
void ReadEvent(Reader& in, RecordedEvent& e) {
    const uint8_t type = in.Get<uint8_t>("an event");
    if (!in.ok())
        return;
    if (type < 1 || type > RecordedEvent::kLastType)
        return in.Fail(fmt::format("unknown event type {}", type));
    e.type = static_cast<RecordedEvent::Type>(type);
    using T = RecordedEvent::Type;
    switch (e.type) {
        case T::Resize:
            e.a = in.Get<int32_t>("a resize");
            e.b = in.Get<int32_t>("a resize");
            e.x = in.Get<float>("a resize");
            if (in.ok() && (e.a < 1 || e.a > kMaxSide || e.b < 1 || e.b > kMaxSide ||
                            !(e.x > 0.0f && e.x < 64.0f)))
                in.Fail(fmt::format("a resize to {}x{} at scale {} is impossible", e.a, e.b, e.x));
            break;
        case T::KeyDown:
        case T::KeyUp:
        case T::ControllerAdopted:
        case T::ControllerRemoved:
            e.a = in.Get<int32_t>("an event");
            break;
        case T::MouseMotion:
            e.a = in.Get<int32_t>("a mouse motion");
            e.b = in.Get<int32_t>("a mouse motion");
            break;
        case T::MouseDown:
        case T::MouseUp:
            e.button = in.Get<uint8_t>("a mouse button");
            e.a = in.Get<int32_t>("a mouse button");
            e.b = in.Get<int32_t>("a mouse button");
            break;
        case T::FingerDown:
        case T::FingerMotion:
        case T::FingerUp:
            e.id = in.Get<int64_t>("a touch");
            e.x = in.Get<float>("a touch");
            e.y = in.Get<float>("a touch");
            if (in.ok() && !(std::isfinite(e.x) && std::isfinite(e.y)))
                in.Fail("a touch is not at a finite place");
            break;
        case T::ControllerAxis:
            e.a = in.Get<int32_t>("a controller axis");
            e.button = in.Get<uint8_t>("a controller axis");
            e.b = in.Get<int32_t>("a controller axis");
            // Stored in 32 bits but held to the range of a signed 16-bit number.
            if (in.ok() && (e.b < -32768 || e.b > 32767))
                in.Fail(fmt::format("a controller axis value {} is out of range", e.b));
            break;
        case T::ControllerButtonDown:
        case T::ControllerButtonUp:
            e.a = in.Get<int32_t>("a controller button");
            e.button = in.Get<uint8_t>("a controller button");
            break;
        case T::HttpReply:
            e.id = in.Get<int64_t>("a network reply");
            e.button = in.Get<uint8_t>("a network reply");
            e.text = in.Text("a network reply");
            // In a reply, button serves as a flag of 0 or 1.
            if (in.ok() && (e.id < 0 || e.button > 1))
                in.Fail(fmt::format("a network reply to request {} is impossible", e.id));
            break;
        case T::FocusLost:
        case T::FocusGained:
        case T::Quit:
            break;
    }
}

// Widths come from the members' types here but are named outright in ReadEvent, so the two must
// match: a MouseDown is read as 1 + 1 + 4 + 4 = 10 bytes. Ranges are not checked on writing; an
// impossible value is refused when the file is read.
void PutEvent(std::string& out, const RecordedEvent& e) {
    Put<uint8_t>(out, static_cast<uint8_t>(e.type));
    using T = RecordedEvent::Type;
    switch (e.type) {
        case T::Resize:
            Put(out, e.a);
            Put(out, e.b);
            Put(out, e.x);
            break;
        case T::KeyDown:
        case T::KeyUp:
        case T::ControllerAdopted:
        case T::ControllerRemoved:
            Put(out, e.a);
            break;
        case T::MouseMotion:
            Put(out, e.a);
            Put(out, e.b);
            break;
        case T::MouseDown:
        case T::MouseUp:
            Put(out, e.button);
            Put(out, e.a);
            Put(out, e.b);
            break;
        case T::FingerDown:
        case T::FingerMotion:
        case T::FingerUp:
            Put(out, e.id);
            Put(out, e.x);
            Put(out, e.y);
            break;
        case T::ControllerAxis:
            Put(out, e.a);
            Put(out, e.button);
            Put(out, e.b);
            break;
        case T::ControllerButtonDown:
        case T::ControllerButtonUp:
            Put(out, e.a);
            Put(out, e.button);
            break;
        case T::HttpReply:
            Put(out, e.id);
            Put(out, e.button);
            PutText(out, e.text);
            break;
        case T::FocusLost:
        case T::FocusGained:
        case T::Quit:
            break;
    }
}

}  // namespace

bool IsRecordableFolderFile(std::string_view name) {
    // Without slashes or a leading dot, which also rules out "..", what passes names an entry
    // directly in the folder.
    if (name.empty() || name.size() > 255 || name.front() == '.' ||
        name.find_first_of("/\\") != std::string_view::npos)
        return false;
    // The prefix also catches the side files SQLite keeps next to a database, such as
    // "progress.sqlite-wal".
    if (name.starts_with("progress.sqlite") || name == InstanceLock::kFileName)
        return false;
    // Left by an interrupted write or kept aside after damage: not the folder's state.
    return name.find(".tmp-") == std::string_view::npos &&
           name.find(".corrupt-") == std::string_view::npos;
}

std::string EncodeRecordingStart(const RecordingStart& s) {
    // Built apart from the output because its length has to go in front of it.
    std::string body;
    Put(body, s.seed);
    PutText(body, s.scene);
    Put(body, s.width);
    Put(body, s.height);
    Put(body, s.pixelScale);
    Put<uint8_t>(body, static_cast<uint8_t>((s.tutorial ? 1 : 0) | (s.noAds ? 2 : 0) |
                                            (s.development ? 4 : 0)));
    Put(body, s.firstFrame);
    Put<uint32_t>(body, static_cast<uint32_t>(s.store.size()));
    for (const auto& [key, value] : s.store) {
        PutText(body, key);
        if (const int32_t* number = std::get_if<int32_t>(&value)) {
            Put<uint8_t>(body, 0);
            Put(body, *number);
        } else {
            Put<uint8_t>(body, 1);
            PutText(body, std::get<std::string>(value));
        }
    }
    Put<uint32_t>(body, static_cast<uint32_t>(s.storeFiles.size()));
    for (const auto& [name, bytes] : s.storeFiles) {
        PutText(body, name);
        PutText(body, bytes);
    }
    Put<uint32_t>(body, static_cast<uint32_t>(s.folderFiles.size()));
    for (const auto& [name, bytes] : s.folderFiles) {
        PutText(body, name);
        PutText(body, bytes);
    }
    std::string out(kMagic, sizeof kMagic);
    Put(out, RecordingStart::kVersion);
    // Counts the body alone. The version is read as 4 bytes, so the body begins at byte 8 + 4 + 4
    // = 16.
    Put<uint32_t>(out, static_cast<uint32_t>(body.size()));
    out += body;
    return out;
}

// Appends to out with no marker or running total, so frames can be added one after another. A
// frame without events takes 8 + 2 = 10 bytes.
void EncodeRecordedFrame(double real_seconds, const std::vector<RecordedEvent>& events,
                         std::string& out) {
    Put(out, real_seconds);
    Put<uint16_t>(out, static_cast<uint16_t>(events.size()));
    for (const RecordedEvent& e : events)
        PutEvent(out, e);
}

Result<Recording> DecodeRecording(std::string_view bytes, const std::string& name) {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return Error{name + ": not a Pelagic recording"};
    Reader in(bytes, sizeof kMagic);
    const uint32_t version = in.Get<uint32_t>("the version");
    // Compared before the rest is read, since the layout that follows belongs to this one version;
    // older and newer files are both refused.
    if (in.ok() && version != RecordingStart::kVersion) {
        return Error{fmt::format("{}: a recording of version {}; this game plays version {}", name,
                                 version, RecordingStart::kVersion)};
    }
    const uint32_t start_size = in.Get<uint32_t>("the start's length");
    Recording r;
    if (in.ok()) {
        const size_t start_end = in.offset() + start_size;
        if (start_size > bytes.size() - in.offset()) {
            in.Fail("cut short: the start runs past the end of the file");
        } else {
            // The view is cut at the end of the start block, so a damaged count or length inside
            // it cannot run on into the frames.
            Reader start(bytes.substr(0, start_end), in.offset());
            ReadStart(start, r.start);
            if (!start.ok())
                return Error{name + ": " + start.problem()};
            // The block must be used up exactly; bytes left over mean its stated length and its
            // contents disagree.
            if (!start.atEnd())
                return Error{fmt::format("{}: the start holds {} bytes more than it says", name,
                                         start_end - start.offset())};
            in = Reader(bytes, start_end);
        }
    }
    // There is no frame count: a file that ends exactly between two frames is complete, and one
    // without frames gives an empty list. An end inside a frame is an error.
    while (in.ok() && !in.atEnd()) {
        RecordedFrame frame;
        frame.realSeconds = in.Get<double>("a frame");
        const uint16_t count = in.Get<uint16_t>("a frame");
        if (in.ok() && !(frame.realSeconds >= 0.0 && frame.realSeconds <= kMaxFrameSeconds)) {
            in.Fail(fmt::format("frame {} took {} s, which no frame can", r.frames.size(),
                                frame.realSeconds));
        }
        // Sized only if the duration was accepted; the 16-bit count keeps this to 65535 events at
        // most.
        frame.events.resize(in.ok() ? count : 0);
        for (RecordedEvent& e : frame.events) {
            ReadEvent(in, e);
            if (!in.ok())
                break;
        }
        if (!in.ok())
            return Error{fmt::format("{}: frame {}: {}", name, r.frames.size(), in.problem())};
        r.frames.push_back(std::move(frame));
    }
    // Catches a problem in the version, the length or the extent of the start, after which the
    // loop above did not run.
    if (!in.ok())
        return Error{name + ": " + in.problem()};
    return r;
}

Result<Recording> ReadRecording(const std::filesystem::path& file) {
    auto bytes = ReadTextFile(file, FileKind::Recording);
    if (!bytes)
        return Error{bytes.error()};
    return DecodeRecording(bytes.value(), file.string());
}

}  // namespace engine
