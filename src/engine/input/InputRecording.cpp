/*
 * Turns a run's per-frame input into a line-based text and feeds such a text back. When recording,
 * LateFrame appends one ReplayFrame per frame to m_file, using the time FrameTime last noted and
 * the presses NotePress collected; WriteReplay and SaveReplayFile turn a ReplayFile into text.
 * When playing, the frames handed to StartPlaying drive FrameTime and BeginFrame, which pushes
 * them into VirtualInput and Input. Both directions count frames in m_frame. BeginFrame advances
 * it, so FrameTime has to be asked before BeginFrame in the same frame.
 */
#include "engine/input/InputRecording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// Must hold no space: the reader expects exactly two tokens on the first line, this one and the
// format version.
constexpr const char* kMagic = "mousetrail-replay";

// Tokens are separated by spaces; a token's own spaces, newlines and percent signs are written
// as %20, %0A and %25.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '%') out += "%25";
        else if (c == ' ') out += "%20";
        else if (c == '\n') out += "%0A";
        else if (c == '\r') out += "%0D";
        else out += c;
    }
    // Split drops empty tokens, so an empty string needs a visible form. It can't clash with a
    // real percent sign, which is written "%25".
    return s.empty() ? "%" : out;  // a lone "%" is the empty string
}

// Accepts just what Escape writes: a percent sign followed by any other code, or by fewer than two
// characters, is an error. On failure `out` holds the part decoded so far.
bool Unescape(const std::string& s, std::string& out) {
    out.clear();
    if (s == "%") return true;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size()) return false;
        const std::string code = s.substr(i + 1, 2);
        if (code == "25") out += '%';
        else if (code == "20") out += ' ';
        else if (code == "0A") out += '\n';
        else if (code == "0D") out += '\r';
        else return false;
        // Skips the two code characters; the loop's own step skips the percent sign.
        i += 2;
    }
    return true;
}

// Runs of whitespace count as one separator, so a carriage return at the end of a line vanishes
// here and files with CRLF line ends read the same.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string t;
    while (in >> t) out.push_back(t);
    return out;
}

// A float written with %a keeps every bit.
std::string FloatText(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", double(v));
    return buf;
}

// The whole token must be a number: "1.5x" fails because strtod stops before the end. strtod also
// reads the hexadecimal form FloatText writes. Infinity and NaN are refused, and `out` changes
// only on success.
bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(d)) return false;
    out = float(d);
    return true;
}

// from_chars takes no leading space or plus sign and reports overflow as an error, and the pointer
// check refuses trailing characters, so "12a" and an empty token both fail.
template <typename Int>
bool ParseInt(const std::string& s, Int& out, int base = 10) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// Padded with zeros to 16 digits, since the reader demands exactly that length: 255 becomes
// 00000000000000ff.
std::string HexText(std::uint64_t v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

// The first entry wins when a name occurs twice. The pointer leads into `settings`, so it lasts
// only until that list changes; nullptr means no such setting, as opposed to one with an empty
// value.
const std::string* ReplayFile::Setting(const std::string& name) const {
    for (const auto& [n, v] : settings)
        if (n == name) return &v;
    return nullptr;
}

// The order of lines is part of the format: ReadReplay refuses the frame count before the game and
// seed lines, and header lines after it. A frame's axis, press, back and focus lines come before
// its "f" line, which closes the frame.
std::string WriteReplay(const ReplayFile& r) {
    std::ostringstream out;
    out << kMagic << ' ' << ReplayFile::kFormatVersion << '\n';
    out << "game " << Escape(r.gameVersion) << '\n';
    out << "seed " << r.seed << '\n';
    for (const auto& [name, value] : r.settings)
        out << "setting " << Escape(name) << ' ' << Escape(value) << '\n';
    for (const auto& v : r.store)
        out << "store " << v.kind << ' ' << Escape(v.key) << ' ' << Escape(v.value) << '\n';
    out << "frames " << r.frames.size() << '\n';
    // Runs of equal frames share one line: "f COUNT TIME HELD...".
    for (size_t i = 0; i < r.frames.size();) {
        const ReplayFrame& f = r.frames[i];
        for (const auto& [name, value] : f.axes)
            out << "a " << Escape(name) << ' ' << FloatText(value) << '\n';
        for (const std::string& p : f.presses) out << "p " << Escape(p) << '\n';
        if (f.back) out << "b\n";
        if (f.focusLost) out << "l\n";
        // Only the first frame of a run may carry events, as the reader gives them to that one.
        // Three frames equal in time and held buttons, with a press in the second, become "f 1",
        // then the "p" line, then "f 2".
        size_t n = 1;
        while (i + n < r.frames.size()) {
            const ReplayFrame& g = r.frames[i + n];
            if (g.deltaTime != f.deltaTime || g.held != f.held || !g.presses.empty() ||
                !g.axes.empty() || g.back || g.focusLost)
                break;
            ++n;
        }
        out << "f " << n << ' ' << FloatText(f.deltaTime);
        for (const std::string& h : f.held) out << ' ' << Escape(h);
        out << '\n';
        i += n;
    }
    // The repeated count lets the reader tell a complete file from one cut short.
    out << "end " << r.frames.size() << ' ' << HexText(r.finalHash) << '\n';
    return out.str();
}

// Reads line by line in two sections: header lines until "frames" sets `declared`, then frame
// lines until "end". Each tag is accepted only in its section and with its number of tokens.
// Anything else stops the reading with nullopt and a reason in `error`, which stays untouched on
// success.
std::optional<ReplayFile> ReadReplay(const std::string& text, std::string& error) {
    ReplayFile r;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    if (!std::getline(in, line)) {
        error = "the file is empty";
        return std::nullopt;
    }
    lineNo = 1;
    {
        auto t = Split(line);
        if (t.size() != 2 || t[0] != kMagic) {
            error = "not a replay file (it does not begin with \"" + std::string(kMagic) + "\")";
            return std::nullopt;
        }
        int version = 0;
        if (!ParseInt(t[1], version) || version != ReplayFile::kFormatVersion)
            return fail("format version " + t[1] + " is not supported (this game reads " +
                        std::to_string(ReplayFile::kFormatVersion) + ")");
    }
    // Negative while in the header; the "frames" line makes it zero or more, which is what
    // `inFrames` tests.
    long long declared = -1;
    bool haveGame = false, haveSeed = false, ended = false;
    // Events read since the last "f" line, waiting for the next one to claim them.
    std::vector<std::string> presses;
    std::map<std::string, float> axes;
    bool back = false, focusLost = false;
    while (std::getline(in, line)) {
        ++lineNo;
        if (ended) return fail("text after the end line");
        auto t = Split(line);
        if (t.empty()) return fail("empty line");
        const std::string& tag = t[0];
        const bool inFrames = declared >= 0;
        if (tag == "game" && t.size() == 2 && !inFrames && !haveGame) {
            if (!Unescape(t[1], r.gameVersion)) return fail("bad game version");
            haveGame = true;
        } else if (tag == "seed" && t.size() == 2 && !inFrames && !haveSeed) {
            if (!ParseInt(t[1], r.seed)) return fail("bad seed " + t[1]);
            haveSeed = true;
        } else if (tag == "setting" && t.size() == 3 && !inFrames) {
            std::string n, v;
            if (!Unescape(t[1], n) || !Unescape(t[2], v)) return fail("bad setting");
            r.settings.emplace_back(n, v);
        } else if (tag == "store" && t.size() == 4 && !inFrames) {
            ReplayFile::StoredValue v;
            if (t[1].size() != 1 || std::string("ifs").find(t[1][0]) == std::string::npos)
                return fail("bad stored-value kind " + t[1]);
            v.kind = t[1][0];
            if (!Unescape(t[2], v.key) || !Unescape(t[3], v.value))
                return fail("bad stored value");
            // Parsed only as a check that the text fits its kind; the stored value stays text.
            int i = 0;
            float f = 0.f;
            if ((v.kind == 'i' && !ParseInt(v.value, i)) ||
                (v.kind == 'f' && !ParseFloat(v.value, f)))
                return fail("bad stored value " + t[3]);
            r.store.push_back(std::move(v));
        } else if (tag == "frames" && t.size() == 2 && !inFrames) {
            if (!haveGame || !haveSeed) return fail("the game version or the seed is missing");
            // The upper limit also keeps frame numbers within an int, which m_frame and its
            // comparisons with the frame count rely on.
            if (!ParseInt(t[1], declared) || declared < 0 || declared > 100000000)
                return fail("bad frame count " + t[1]);
            r.frames.reserve(size_t(declared));
        } else if (tag == "a" && t.size() == 3 && inFrames) {
            std::string n;
            float v = 0.f;
            if (!Unescape(t[1], n) || !ParseFloat(t[2], v)) return fail("bad axis");
            axes[n] = v;
        } else if (tag == "p" && t.size() == 2 && inFrames) {
            std::string p;
            if (!Unescape(t[1], p)) return fail("bad button path");
            presses.push_back(std::move(p));
        } else if (tag == "b" && t.size() == 1 && inFrames) {
            back = true;
        } else if (tag == "l" && t.size() == 1 && inFrames) {
            focusLost = true;
        } else if (tag == "f" && t.size() >= 3 && inFrames) {
            long long n = 0;
            ReplayFrame f;
            // A run may not exceed the frames still owed: with 10 declared and 7 read, at most 3.
            // Checking before the loop keeps a huge count from filling memory.
            if (!ParseInt(t[1], n) || n < 1 || n > declared - (long long)r.frames.size())
                return fail("bad frame run " + t[1]);
            if (!ParseFloat(t[2], f.deltaTime) || !(f.deltaTime > 0.f) || f.deltaTime > 10.f)
                return fail("bad frame time " + t[2]);
            for (size_t i = 3; i < t.size(); ++i) {
                std::string b;
                if (!Unescape(t[i], b)) return fail("bad button name");
                f.held.push_back(std::move(b));
            }
            // BeginFrame looks names up in this list by binary search, which needs it sorted.
            if (!std::is_sorted(f.held.begin(), f.held.end())) return fail("held buttons out of order");
            for (long long k = 0; k < n; ++k) {
                r.frames.push_back(f);
                // A press or a back key happened once, so the run's later frames get only the time
                // and the held buttons.
                if (k == 0) {
                    r.frames.back().presses.swap(presses);
                    r.frames.back().axes.swap(axes);
                    r.frames.back().back = back;
                    r.frames.back().focusLost = focusLost;
                }
            }
            presses.clear();
            axes.clear();
            back = focusLost = false;
        } else if (tag == "end" && t.size() == 3 && inFrames) {
            long long n = 0;
            // Three numbers must agree: this line's count, the frames actually read and the count
            // declared in the header.
            if (!ParseInt(t[1], n) || n != (long long)r.frames.size() || n != declared)
                return fail("the end line counts " + t[1] + " frames, the file holds " +
                            std::to_string(r.frames.size()) + " of " + std::to_string(declared));
            if (t[2].size() != 16 || !ParseInt(t[2], r.finalHash, 16))
                return fail("bad final-state hash " + t[2]);
            // Events with no "f" line after them would belong to no frame.
            if (!presses.empty() || !axes.empty() || back || focusLost) return fail("input after the last frame");
            ended = true;
        } else {
            // Also reached by a known tag in the wrong place or with the wrong number of tokens,
            // such as a second "seed" line. The quote is cut to 40 characters.
            return fail("unexpected \"" + line.substr(0, 40) + "\"");
        }
    }
    if (declared < 0) {
        error = "the file is truncated (no frames)";
        return std::nullopt;
    }
    if (!ended) {
        error = "the file is truncated (" + std::to_string(r.frames.size()) + " of " +
                std::to_string(declared) + " frames, no end line)";
        return std::nullopt;
    }
    return r;
}

// Adds the path to whatever reason ReadReplay gives. An existing file of no bytes yields an empty
// text and so gets the "file is empty" message.
std::optional<ReplayFile> LoadReplayFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "replay " + path + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    auto r = ReadReplay(text.str(), why);
    if (!r) error = "replay " + path + ": " + why;
    return r;
}

bool SaveReplayFile(const std::string& path, const ReplayFile& replay, std::string& error) {
    // Written beside the target and renamed over it, so a failed write never leaves half a file.
    const std::string temp = path + ".part";
    {
        // The inner block closes the stream before the rename, which some systems refuse on an
        // open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << WriteReplay(replay);
        // Pushes buffered bytes out so that the check below sees a failed write, such as on a full
        // disk; it catches a failed open as well.
        out.flush();
        if (!out) {
            error = "replay " + path + ": cannot be written";
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "replay " + path + ": cannot be written (" + ec.message() + ")";
        // Reuses `ec`, so the message above has to be built first.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// The FNV-1a step, xor then multiply, for each byte. The running hash goes in and comes out, so
// calls chain: hashing "ab" equals hashing "a" and then "b" with the result. The caller supplies
// the starting value.
std::uint64_t HashBytes(std::uint64_t h, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Root first: "Play" under "Menu" under "Canvas" gives "Canvas/Menu/Play". Siblings with the same
// name share a path.
std::string ObjectPath(const GameObject& object) {
    std::string path = object.Name();
    for (const GameObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

// Among active objects with the same path, the first in the runtime's order is taken. A path is
// built for each active object until one matches, so the cost grows with the scene.
GameObject* FindActiveObjectAtPath(const Runtime& runtime, const std::string& path) {
    for (GameObject* o : runtime.Objects())
        if (o->ActiveInHierarchy() && ObjectPath(*o) == path) return o;
    return nullptr;
}

// --- The module ------------------------------------------------------------------------------

InputRecording::InputRecording(Runtime& runtime) : m_runtime(runtime) {}

// Clears only the frames of m_file; its other contents stay. Forgetting the last axes makes the
// first recorded frame list each axis with its value.
void InputRecording::StartRecording() {
    m_mode = Mode::Record;
    m_file.frames.clear();
    m_frame = 0;
    m_lastAxes.clear();
}

void InputRecording::StartPlaying(ReplayFile replay,
                                  std::function<bool(Runtime&, const std::string&)> pressButton) {
    m_mode = Mode::Play;
    m_file = std::move(replay);
    m_pressButton = std::move(pressButton);
    m_frame = 0;
    // BeginFrame queues the back key for the frame after its own, so frame 0 has nobody to do it
    // but this.
    if (Input* input = m_runtime.FindModule<Input>(); input && !m_file.frames.empty() &&
                                                      m_file.frames[0].back)
        input->QueueBackPress();  // see BeginFrame
}

// Playing returns the recorded time, so the run advances by the same steps; past the last frame
// the measured time takes over. Otherwise the measured time is kept for LateFrame to store.
float InputRecording::FrameTime(float measured) {
    if (m_mode == Mode::Play)
        return m_frame < int(m_file.frames.size()) ? m_file.frames[size_t(m_frame)].deltaTime
                                                   : measured;
    m_pendingTime = measured;
    return measured;
}

void InputRecording::NotePress(const std::string& path) {
    if (m_mode == Mode::Record) m_pendingPresses.push_back(path);
}

void InputRecording::BeginFrame(Runtime& rt) {
    if (m_mode != Mode::Play) return;
    VirtualInput& vi = rt.Module<VirtualInput>();
    vi.DropPendingReports();
    // The recording is over: buttons still held are released so that none stays stuck down, and
    // m_frame goes on counting.
    if (m_frame >= int(m_file.frames.size())) {
        for (const std::string& name : vi.HeldButtons()) vi.SetButtonUp(name);
        ++m_frame;
        return;
    }
    const ReplayFrame& f = m_file.frames[size_t(m_frame)];
    // Only differences are reported. With Left held and Right recorded, Left goes up and Right
    // goes down, while a button in both lists is left alone. Both searches need sorted lists.
    const std::vector<std::string> held = vi.HeldButtons();
    for (const std::string& name : held)
        if (!std::binary_search(f.held.begin(), f.held.end(), name)) vi.SetButtonUp(name);
    for (const std::string& name : f.held)
        if (!std::binary_search(held.begin(), held.end(), name)) vi.SetButtonDown(name);
    // Holds just the axes that changed in this frame; the others are not set again.
    for (const auto& [name, value] : f.axes) vi.SetAxis(name, value);
    if (Input* input = rt.FindModule<Input>()) {
        if (f.back) input->PressBack();
        if (f.focusLost) input->LoseFocus();
        // The modules that read the back key before this one (a full-screen advertisement)
        // must see it in the frame it was recorded in too: it is queued a frame ahead, as the
        // bot queues it, and the input module raises it at the start of that frame.
        const size_t next = size_t(m_frame) + 1;
        if (next < m_file.frames.size() && m_file.frames[next].back) input->QueueBackPress();
    }
    for (const std::string& path : f.presses) {
        // A press counts as missing when the callback answers false or there is none. Playback
        // goes on regardless, and only the first miss is logged, since later ones probably follow
        // from it.
        if (m_pressButton && m_pressButton(rt, path)) continue;
        if (!m_warnedMissingButton)
            Log::Warning("replay: frame " + std::to_string(m_frame) + ": no button at " + path +
                         "; the run has left the recording");
        m_warnedMissingButton = true;
    }
    ++m_frame;
}

void InputRecording::LateFrame(Runtime& rt) {
    if (m_mode != Mode::Record) return;
    VirtualInput& vi = rt.Module<VirtualInput>();
    ReplayFrame f;
    f.deltaTime = m_pendingTime;
    f.held = vi.HeldButtons();
    // Hands the presses to this frame and leaves the pending list empty for the next one.
    f.presses.swap(m_pendingPresses);
    if (const Input* input = rt.FindModule<Input>()) {
        f.back = input->BackPressed();
        f.focusLost = input->FocusLost();
    }
    // Stores an axis when it is new or its value differs from the last frame's: 0, 0.5, 0.5 is
    // written in the first two frames and left out of the third.
    for (const auto& [name, value] : vi.Axes()) {
        auto it = m_lastAxes.find(name);
        if (it == m_lastAxes.end() || it->second != value) f.axes[name] = value;
    }
    m_lastAxes = vi.Axes();
    m_file.frames.push_back(std::move(f));
    ++m_frame;
}

}  // namespace engine
