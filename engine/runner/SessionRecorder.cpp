/*
 * Collects input events into encoded frames and feeds them to two outputs: a buffered session
 * file, and a ring of chunks that a writer thread turns into the rolling file. Add gathers the
 * events, and EndFrame encodes them once and hands the same bytes to both. The ring and the
 * buffers carry no lock, so Add, EndFrame and Finish belong on one thread; the mutex covers only
 * the pending job and the stop flag. The crash path reaches the recorder through live_ and writes
 * from memory already laid out, so the normal path keeps plain slices and a ready message up to
 * date for it.
 */
#include "engine/runner/SessionRecorder.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// The whole-session file is written in pieces of this size, to the page cache.
constexpr size_t kFileBufferBytes = 64 * 1024;
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Calls nothing but write, so a signal handler may use it. A short write moves on to the rest and
// an interrupted one is retried; another error ends it silently, as a crashing process has no
// better way to report it.
void WriteAll(int fd, const char* data, size_t size) noexcept {
    while (size > 0) {
        const ssize_t wrote = ::write(fd, data, size);
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += wrote;
        size -= static_cast<size_t>(wrote);
    }
}

void WriteText(const char* text) noexcept {
    WriteAll(STDERR_FILENO, text, std::strlen(text));
}

const char* SignalName(int signal) noexcept {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "a fatal signal";
    }
}

// Lets one report through per process. OnTerminate ends in abort, which raises SIGABRT and enters
// the signal handler too; the flag keeps that second pass from writing the files and the message
// again.
std::atomic<bool> crash_reported{false};

}  // namespace

std::filesystem::path SessionRecorder::RollingFile(const std::filesystem::path& data_folder) {
    return data_folder / "recordings" / "last.rec";
}

Result<std::unique_ptr<SessionRecorder>> SessionRecorder::Start(const RecordingStart& start,
                                                                Options options) {
    std::unique_ptr<SessionRecorder> r(new SessionRecorder());
    r->options_ = std::move(options);
    Options& o = r->options_;
    // At least 1 each: the ring's size is a divisor in the index arithmetic, so zero chunks would
    // divide by zero, and a negative count would become a huge size.
    o.chunkFrames = std::max(1, o.chunkFrames);
    o.chunks = std::max(1, o.chunks);
    o.rewriteEveryFrames = std::max(1, o.rewriteEveryFrames);
    // The encoded start is kept for the whole session because every rewrite of the rolling file
    // begins with it. Only its first-frame field changes, patched in place at the offset below;
    // for the scene "game" that is 24 + 4 + 13 = 41. A field added before it in the encoding must
    // be added to this sum.
    r->header_ = EncodeRecordingStart(start);
    // magic, version, length, seed, the scene's length and name, width, height, scale, switches
    r->first_frame_offset_ = 8 + 4 + 4 + 4 + 4 + start.scene.size() + 4 + 4 + 4 + 1;
    r->events_.reserve(64);

    std::string note;
    if (!o.file.empty()) {
        r->fd_ = ::open(o.file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (r->fd_ < 0) {
            return Error{
                fmt::format("cannot record into {}: {}", o.file.string(), std::strerror(errno))};
        }
        // Draining clears the string but keeps its capacity. With twice the drain threshold
        // reserved, ordinary frames are appended without a new allocation.
        r->file_buffer_ = r->header_;
        r->file_buffer_.reserve(kFileBufferBytes * 2);
        r->DrainFile();
        note = o.file.string();
    }
    // Unlike the session file, a rolling file whose folder cannot be made does not fail the start:
    // the path is cleared and the session goes on without it.
    if (!o.rolling.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.rolling.parent_path(), ec);
        if (ec) {
            Log::Warning("no rolling recording: cannot create {}: {}",
                         o.rolling.parent_path().string(), ec.message());
            o.rolling.clear();
        }
    }
    if (!o.rolling.empty()) {
        r->rolling_path_ = o.rolling.string();
        r->ring_.resize(static_cast<size_t>(o.chunks));
        r->ring_first_.resize(static_cast<size_t>(o.chunks));
        // Raw pointer and size of each ring chunk, index for index with ring_, for the crash
        // handler to read.
        r->slices_ = std::make_unique<Slice[]>(static_cast<size_t>(o.chunks));
        r->current_.reserve(4096);
        // The thread holds a bare pointer, so the recorder must stay at this address until Finish
        // has joined it.
        r->writer_ = std::thread([raw = r.get()] { raw->WriterLoop(); });
        note += (note.empty() ? "" : " (the last minutes in ") + r->rolling_path_ +
                (note.empty() ? "" : ")");
    }
    const std::string replay = !o.file.empty() ? o.file.string() : r->rolling_path_;
    // Composed now because building strings allocates, which a signal handler must not do.
    r->crash_note_ = " this session's input is recorded in " + note +
                     "; play it back with: pelagic --headless --replay " + replay + "\n";
    // Published last, so a crash report finds either no recorder or one fully set up.
    live_.store(r.get());
    return r;
}

SessionRecorder::~SessionRecorder() {
    (void)Finish();
}

// The format counts a frame's events in a u16, so a frame keeps its first 65535 and drops the
// rest.
void SessionRecorder::Add(const RecordedEvent& event) {
    if (events_.size() < UINT16_MAX)
        events_.push_back(event);
}

void SessionRecorder::EndFrame(double real_seconds) {
    if (finished_)
        return;
    frame_bytes_.clear();
    EncodeRecordedFrame(real_seconds, events_, frame_bytes_);
    events_.clear();
    ++frames_;
    if (fd_ >= 0) {
        // The cap is the one ReadRecording applies, so the file stops growing while it can still
        // be read back. frames_ already counts the current frame: if the 101st does not fit, the
        // message says 100. The rolling recording below carries on regardless.
        if (file_written_ + file_buffer_.size() + frame_bytes_.size() >
            FileSizeCap(FileKind::Recording)) {
            Log::Warning(
                "the recording {} reached its cap of {} MiB: frames after {} are not in it",
                options_.file.string(), FileSizeCap(FileKind::Recording) >> 20, frames_ - 1);
            DrainFile();
            ::close(fd_);
            fd_ = -1;
        } else {
            file_buffer_ += frame_bytes_;
            if (file_buffer_.size() >= kFileBufferBytes)
                DrainFile();
        }
    }
    if (!rolling_path_.empty()) {
        current_ += frame_bytes_;
        if (++current_frames_ >= options_.chunkFrames)
            CloseChunk();
        // Runs after the chunk may have closed. With the default options, frame 600 closes the
        // tenth chunk of 60 first, so the snapshot has ten chunks and an empty tail.
        if (++since_rewrite_ >= options_.rewriteEveryFrames) {
            since_rewrite_ = 0;
            std::lock_guard lock(mutex_);
            job_ = TakeSnapshot();  // an unwritten older one is of no more use
            wake_.notify_one();
        }
    }
}

// Moves the frames under way into the ring, dropping the oldest chunks until both the slot count
// and the byte limit allow it. A chunk larger than the limit by itself empties the ring and is
// still stored.
void SessionRecorder::CloseChunk() {
    auto chunk = std::make_shared<const std::string>(std::move(current_));
    const size_t n = ring_.size();
    while (count_ > 0 && (count_ == n || ring_bytes_ + chunk->size() > options_.rollingBytes)) {
        ring_bytes_ -= ring_[head_]->size();
        // The slice is emptied before its chunk is released, so the crash handler is not left with
        // a pointer to freed bytes.
        slices_[head_] = Slice{};
        ring_[head_].reset();
        head_ = (head_ + 1) % n;
        --count_;
    }
    // The slot after the newest chunk. In a full ring of 300 with head_ at 299, dropping one gives
    // head_ 0 and count_ 299, so the new chunk lands in slot 299, the one just freed.
    const size_t at = (head_ + count_) % n;
    ring_bytes_ += chunk->size();
    slices_[at] = Slice{chunk->data(), chunk->size()};
    ring_first_[at] = current_first_;
    ring_[at] = std::move(chunk);
    ++count_;
    // frames_ was raised before this call, so it is the index of the next frame: after frames 0 to
    // 59 it is 60.
    current_first_ = frames_;
    current_frames_ = 0;
    current_ = std::string();
    current_.reserve(4096);
    // The rolling file starts at its oldest chunk's frame.
    const uint64_t first = ring_first_[head_];
    std::memcpy(header_.data() + first_frame_offset_, &first, sizeof first);
}

// Copies the header and the unfinished chunk but only shares the closed ones, which are const. A
// chunk the ring drops meanwhile lives on until the writer is done with its snapshot.
SessionRecorder::Snapshot SessionRecorder::TakeSnapshot() const {
    Snapshot s;
    s.header = header_;
    s.chunks.reserve(count_);
    for (size_t i = 0; i < count_; ++i)
        s.chunks.push_back(ring_[(head_ + i) % ring_.size()]);
    s.tail = current_;
    if (count_ == 0) {
        // Nothing dropped yet: the file starts with the session.
        const uint64_t first = current_first_;
        std::memcpy(s.header.data() + first_frame_offset_, &first, sizeof first);
    }
    return s;
}

void SessionRecorder::DrainFile() {
    if (fd_ < 0 || file_buffer_.empty())
        return;
    const char* data = file_buffer_.data();
    size_t size = file_buffer_.size();
    while (size > 0) {
        const ssize_t wrote = ::write(fd_, data, size);
        if (wrote < 0 && errno == EINTR)
            continue;
        // A failed write ends the session file for good: the descriptor becomes -1, which later
        // frames and Finish take as no file.
        if (wrote < 0) {
            Log::Error("the recording {} stopped: {}", options_.file.string(),
                       std::strerror(errno));
            ::close(fd_);
            fd_ = -1;
            break;
        }
        data += wrote;
        size -= static_cast<size_t>(wrote);
    }
    file_written_ += file_buffer_.size() - size;
    file_buffer_.clear();
}

void SessionRecorder::WriterLoop() {
    for (;;) {
        Snapshot s;
        {
            std::unique_lock lock(mutex_);
            // A pending job is taken even when stop_ is set; the loop ends only when there is
            // none. The lock covers just the move, so EndFrame does not wait for the joining or
            // the disk.
            wake_.wait(lock, [&] { return stop_ || job_.has_value(); });
            if (!job_)
                return;
            s = std::move(*job_);
            job_.reset();
        }
        std::string bytes = std::move(s.header);
        for (const auto& chunk : s.chunks)
            bytes += *chunk;
        bytes += s.tail;
        if (crashed_.load())
            return;
        // The rename makes the switch whole; the file is rebuilt from memory every few seconds.
        if (auto w = WriteFileAtomically(rolling_path_, bytes, Sync::None); !w)
            Log::Warning("the rolling recording was not written: {}", w.error());
    }
}

Result<void> SessionRecorder::Finish() {
    if (finished_)
        return Ok();
    finished_ = true;
    SessionRecorder* self = this;
    // Clears the pointer only if it still names this recorder, so finishing an older one does not
    // hide a newer one from the crash report.
    live_.compare_exchange_strong(self, nullptr);
    Result<void> result = Ok();
    if (fd_ >= 0) {
        DrainFile();
        if (fd_ < 0)
            result = Error{"the recording " + options_.file.string() + " could not be written"};
        else
            ::close(fd_);
        fd_ = -1;
    }
    if (writer_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            // The waiting snapshot is thrown away because a newer one is written below. That
            // happens after the join, so an older write still in progress cannot replace the final
            // file.
            job_.reset();
        }
        wake_.notify_one();
        writer_.join();
    }
    if (!rolling_path_.empty()) {
        const Snapshot s = TakeSnapshot();
        std::string bytes = s.header;
        for (const auto& chunk : s.chunks)
            bytes += *chunk;
        bytes += s.tail;
        // The first failure is the one returned; a rolling error does not replace a session file
        // error.
        if (auto w = WriteFileAtomically(rolling_path_, bytes, Sync::None); !w && result)
            result = Error{"the rolling recording was not written: " + w.error()};
    }
    return result;
}

void SessionRecorder::WriteForCrash() noexcept {
    crashed_.store(true);
    if (fd_ >= 0)
        WriteAll(fd_, file_buffer_.data(), file_buffer_.size());
    if (rolling_path_.empty())
        return;
    // Written in place, without the temporary strings the normal path builds, since the heap may
    // be unusable here.
    const int fd = ::open(rolling_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    std::string& header = header_;
    // With no closed chunk the header still has the first frame it was started with; afterwards
    // CloseChunk has kept it at the oldest chunk's frame.
    if (count_ == 0)
        std::memcpy(header.data() + first_frame_offset_, &current_first_, sizeof current_first_);
    WriteAll(fd, header.data(), header.size());
    for (size_t i = 0; i < count_; ++i) {
        const Slice& s = slices_[(head_ + i) % ring_.size()];
        WriteAll(fd, s.data, s.size);
    }
    WriteAll(fd, current_.data(), current_.size());
    ::close(fd);
}

void SessionRecorder::ReportCrash(const char* what, const char* detail) noexcept {
    if (crash_reported.exchange(true))
        return;
    SessionRecorder* r = live_.load();
    WriteText("pelagic: crashed (");
    WriteText(what);
    if (detail != nullptr && detail[0] != '\0') {
        WriteText(": ");
        WriteText(detail);
    }
    WriteText(");");
    if (r == nullptr) {
        WriteText(" nothing was being recorded\n");
        return;
    }
    r->WriteForCrash();
    WriteText(r->crash_note_.c_str());
}

void SessionRecorder::OnFatalSignal(int signal) {
    ReportCrash(SignalName(signal), nullptr);
    // The handler was reset on entry: the signal now ends the process as it would have.
    ::raise(signal);
}

void SessionRecorder::OnTerminate() {
    std::string what;
    if (std::exception_ptr e = std::current_exception()) {
        // Rethrowing is the way to get at the message of an exception known only by its pointer.
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            what = ex.what();
        } catch (...) {
            what = "not a std::exception";
        }
    }
    ReportCrash(what.empty() ? "std::terminate" : "an uncaught exception", what.c_str());
    std::abort();
}

void SessionRecorder::InstallCrashReport() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Its own stack, so a stack overflow can still be reported.
    static char alternate[64 * 1024];
    // The buffer is static because the system keeps using it after this function returns.
    stack_t stack{};
    stack.ss_sp = alternate;
    stack.ss_size = sizeof alternate;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = &SessionRecorder::OnFatalSignal;
    // SA_RESETHAND restores the default action on entry, and SA_NODEFER leaves the signal
    // unblocked, so the raise in the handler ends the process at once.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals)
        ::sigaction(signal, &action, nullptr);
    std::set_terminate(&SessionRecorder::OnTerminate);
}

}  // namespace engine
