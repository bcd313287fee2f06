/*
 * Answers text lookups by identifier and language, translates identifiers to and from their names,
 * and fills numbered placeholders. The source is one constant row array whose order is proved at
 * compile time, so a row can be found by its identifier's value. The first GetText copies the rows
 * into a table of strings, and later calls hand out references into it. Format works apart from
 * the table: it walks a pattern once, has ParsePlaceholder measure each candidate placeholder and
 * AppendAligned write the argument. Apart from that table, built once, nothing is kept between
 * calls, so they may come in any order.
 */
#include "localization/LocalizationData.h"

#include <array>
#include <cstddef>
#include <optional>

#include "engine/log/Log.h"

using namespace engine;

namespace {

using TextID = LocalizationData::TextID;

// The pointers refer to string literals, which live as long as the process, so GetName can return
// a view of `name` without copying. The rows below are filled by position: swapping `english` and
// `vietnamese` here would compile and silently exchange the languages.
struct TextRow {
    TextID id;
    const char* name;
    const char* english;
    const char* vietnamese;
};

// One row per text, in identifier order. The Vietnamese texts are UTF-8 with precomposed
// letters, which the game's fonts render as single glyphs.
constexpr TextRow kRows[] = {
    {TextID::TEXT_NEW_GAME, "TEXT_NEW_GAME", "New Game", "Game Mới"},
    {TextID::TEXT_NEXT_LEVEL, "TEXT_NEXT_LEVEL", "Next Level", "Màn Mới"},
    {TextID::TEXT_MAIN_MENU, "TEXT_MAIN_MENU", "Main Menu", "Trang Chủ"},
    {TextID::TEXT_RESUME, "TEXT_RESUME", "Resume", "Tiếp Tục"},
    {TextID::TEXT_REVIVE, "TEXT_REVIVE", "Revive", "Hồi Sinh"},
    {TextID::TEXT_VIEW_RESULT, "TEXT_VIEW_RESULT", "View Result", "Xem Kết Quả"},
    {TextID::TEXT_LIVES, "TEXT_LIVES", "Lives:", "Mạng:"},
    {TextID::TEXT_PROGRESS, "TEXT_PROGRESS", "Progress:", "Hoàn Thành:"},
    {TextID::TEXT_VICTORY, "TEXT_VICTORY", "Victory", "Chiến Thắng"},
    {TextID::TEXT_PAUSE, "TEXT_PAUSE", "Pause", "Tạm Dừng"},
    {TextID::TEXT_FAIL, "TEXT_FAIL", "Fail", "Thất Bại"},
    {TextID::MSG_START_LEVEL, "MSG_START_LEVEL", "Level {0}. Go, Mouse, go!",
     "Màn {0}. Đi thôi, Chuột!"},
    {TextID::MSG_END_LEVEL, "MSG_END_LEVEL", "Level completed. You've reached {0}%.",
     "Hoàn thành màn chơi. Đã đạt {0}%."},
    {TextID::TEXT_RESULT, "TEXT_RESULT", "Result", "Kết Quả"},
    {TextID::TEXT_RESULT_LEVELS, "TEXT_RESULT_LEVELS", "Completed Levels:", "Số Màn Hoàn Thành:"},
    {TextID::TEXT_RESULT_TIME, "TEXT_RESULT_TIME", "Time:", "Thời Gian:"},
    {TextID::TEXT_RESULT_LIVES, "TEXT_RESULT_LIVES", "Left Lives:", "Số Mạng Còn Lại:"},
    {TextID::TEXT_RESULT_POWERUPS, "TEXT_RESULT_POWERUPS",
     "Collected Power-ups:", "Số Vật Phẩm Đã Nhặt:"},
    {TextID::TEXT_RESULT_GHOSTS, "TEXT_RESULT_GHOSTS", "Killed Cats:", "Số Mèo Đã Giết:"},
    {TextID::TEXT_OKEY, "TEXT_OKEY", "Okay", "Đồng Ý"},
    {TextID::TEXT_RESUME_LEVEL, "TEXT_RESUME_LEVEL", "Resume Level {0}", "Tiếp Tục Màn {0}"},
    {TextID::TEXT_EXIT, "TEXT_EXIT", "Exit", "Thoát"},
    {TextID::TEXT_EXIT_WARNING, "TEXT_EXIT_WARNING", "Do you want to exit game?",
     "Bạn muốn thoát game hả?"},
    {TextID::TEXT_YES, "TEXT_YES", "Yes", "Ừm"},
    {TextID::TEXT_NO, "TEXT_NO", "No", "Không"},
    {TextID::TEXT_LOADING, "TEXT_LOADING", "Loading", "Đang Tải"},
    {TextID::TEXT_SIGN_IN, "TEXT_SIGN_IN", "Sign In", "Đăng Nhập"},
    {TextID::TEXT_SIGN_IN_FAIL, "TEXT_SIGN_IN_FAIL", "Signing in failed", "Đăng nhập thất bại"},
    {TextID::TEXT_SIGN_IN_HINT, "TEXT_SIGN_IN_HINT",
     "Please turn your network on and install 'Google Play Games' app on Play Store.",
     "Vui lòng bật mạng và cài đặt ứng dụng 'Google Play Games' trên cửa hàng ứng dụng."},
    {TextID::TEXT_SIGNING_IN, "TEXT_SIGNING_IN", "Signing in", "Đang đăng nhập"},
    {TextID::TEXT_CHANGE_AVATAR, "TEXT_CHANGE_AVATAR", "Change avatar", "Thay đổi hình đại diện"},
    {TextID::TEXT_CHANGE, "TEXT_CHANGE", "Change", "Thay Đổi"},
    {TextID::TEXT_CANCEL, "TEXT_CANCEL", "Cancel", "Hủy"},
    {TextID::TEXT_LEADERBOARD, "TEXT_LEADERBOARD", "Leaderboard", "Bảng Xếp Hạng"},
    {TextID::TEXT_GET_LEADERBOARD_FAIL, "TEXT_GET_LEADERBOARD_FAIL", "Get leaderboard failed",
     "Không thể tải bảng xếp hạng"},
    {TextID::TEXT_TRY_AGAIN, "TEXT_TRY_AGAIN", "Try Again", "Thử Lại"},
    {TextID::TEXT_EMPTY_LEADERBOARD, "TEXT_EMPTY_LEADERBOARD", "Leaderboard is empty",
     "Chưa có ai"},
    {TextID::TEXT_CHANGE_CONTROL_LAYOUT, "TEXT_CHANGE_CONTROL_LAYOUT", "Change Control Layout",
     "Đổi Vị Trí Điều Khiển"},
    {TextID::TEXT_CHANGE_CONTROL_LAYOUT_DESC, "TEXT_CHANGE_CONTROL_LAYOUT_DESC",
     "Change control layout by dragging control buttons to your favorite positions",
     "Kéo những nút điều khiển đến những vị trí mà bạn muốn"},
    {TextID::TEXT_DONE, "TEXT_DONE", "Done", "Xong"},
    {TextID::TEXT_CHOOSE_DIFFICULTY, "TEXT_CHOOSE_DIFFICULTY", "Choose difficulty", "Chọn độ khó"},
    {TextID::TEXT_NORMAL, "TEXT_NORMAL", "Normal", "Bình thường"},
    {TextID::TEXT_HEROIC, "TEXT_HEROIC", "Heroic", "Hại não"},
    {TextID::TEXT_LOCKED_MODE_TITLE, "TEXT_LOCKED_MODE_TITLE", "This mode is locked",
     "Chế độ chơi bị khóa"},
    {TextID::TEXT_LOCKED_MODE_DESC, "TEXT_LOCKED_MODE_DESC",
     "To unlock, you must complete a run in normal mode.",
     "Để mở khóa, bạn phải hoàn thành một game ở chế độ bình thường"},
    {TextID::TEXT_GUIDE, "TEXT_GUIDE", "Guide", "Hướng Dẫn"},
    {TextID::TEXT_CONTROL, "TEXT_CONTROL", "Control", "Điều Khiển"},
    {TextID::TEXT_GHOST, "TEXT_GHOST", "Cat", "Mèo"},
    {TextID::TEXT_POWER_UP, "TEXT_POWER_UP", "Power ups", "Vật Phẩm"},
    {TextID::TEXT_GUIDE_CONTROL, "TEXT_GUIDE_CONTROL",
     "You can change the layout of control buttons in the settings",
     "Bạn có thể thay đổi vị trí các nút điều khiển trong phần thiết lập cấu hình"},
    {TextID::TEXT_GUIDE_GHOST_BOUNCER, "TEXT_GUIDE_GHOST_BOUNCER",
     "This cat just bounce away from one wall to another, nothing special",
     "Con mèo này sẽ dội qua dội lại giữa các bức tường"},
    {TextID::TEXT_GUIDE_GHOST_CONTOURER, "TEXT_GUIDE_GHOST_CONTOURER",
     "As a wanderer, this cat love to travel on the edge of the walls",
     "Đây là mèo phượt, nó sẽ rong ruổi dọc theo những bức tường"},
    {TextID::TEXT_GUIDE_GHOST_DESTROYER, "TEXT_GUIDE_GHOST_DESTROYER",
     "Appetite for destruction, that's it. This cat will absorb any obstacles on his way",
     "Bản chất con mèo này là nó thèm khát được phá hủy nên nó sẽ phá nát hết các bức tường"},
    {TextID::TEXT_GUIDE_GHOST_IWB, "TEXT_GUIDE_GHOST_IWB",
     "Sneaking behind the walls, this bouncer cat can be a huge surprise for unaware boys",
     "Chui rúc bên trong những bức tường, loại mèo này sẽ làm giật mình những thanh niên ngáo ngơ"},
    {TextID::TEXT_GUIDE_PU_BOOST_SPEED, "TEXT_GUIDE_PU_BOOST_SPEED",
     "This juicy cherry makes you faster", "Quả anh đào mộng nước sẽ làm bạn nhanh hơn"},
    {TextID::TEXT_GUIDE_PU_GHOST_SLOW, "TEXT_GUIDE_PU_GHOST_SLOW",
     "Wanna slow down those frustrated cats, just eat some bananas",
     "Muốn làm chậm tốc độ mấy con mèo, hãy ăn chuối"},
    {TextID::TEXT_GUIDE_PU_GHOST_STOP, "TEXT_GUIDE_PU_GHOST_STOP",
     "Ice cream can make cats immobile for a while",
     "Còn muốn làm mấy con mèo đứng luôn, hãy ăn kem"},
    {TextID::TEXT_GUIDE_PU_GHOST_EAT, "TEXT_GUIDE_PU_GHOST_EAT",
     "Too tired of evading cats, try this magic ball, then you become the cat chaser",
     "Ăn quả bóng này vào, bạn sẽ không còn sợ mèo nữa vì bạn có thể giết chúng"},
    {TextID::TEXT_CONTROL_MODE, "TEXT_CONTROL_MODE", "Control Mode:", "Chế độ điều khiển:"},
    {TextID::TEXT_BUTTONS, "TEXT_BUTTONS", "Buttons", "Nút bấm"},
    {TextID::TEXT_JOYSTICK, "TEXT_JOYSTICK", "Joystick", "Joystick"},
    {TextID::TEXT_LOCK_CONTROL_LAYOUT_TITLE, "TEXT_LOCK_CONTROL_LAYOUT_TITLE",
     "Cannot change control layout", "Không thể đổi vị trí điều khiển"},
    {TextID::TEXT_LOCK_CONTROL_LAYOUT_DESC, "TEXT_LOCK_CONTROL_LAYOUT_DESC",
     "This is only used for 'Buttons' control mode",
     "Việc đổi này chỉ dùng cho chế độ điều khiển 'Nút bấm'"},
    {TextID::TEXT_LEVEL, "TEXT_LEVEL", "Level:", "Màn:"},
    {TextID::TEXT_TIP_GAIN_LIFE, "TEXT_TIP_GAIN_LIFE",
     "TIP: You gain an extra life when capturing a large portion of the board. This is essential "
     "in heroic mode because you gain no extra life when complete a level.",
     "Mẹo: Bạn sẽ nhận thêm mạng khi chiếm một vùng khá lớn của bảng. Điều này rất quan trọng "
     "trong chế độ chơi hại não vì bạn sẽ không nhận thêm mạng khi hoàn thành màn chơi trong chế "
     "độ này."},
    {TextID::TEXT_NOTI_GAIN_LIFE, "TEXT_NOTI_GAIN_LIFE", "Gain extra life!", "Nhận thêm mạng!"},
    {TextID::TEXT_PRIVACY_POLICY, "TEXT_PRIVACY_POLICY", "Privacy Policy", "Chính sách bảo mật"},
    {TextID::TEXT_ADS_CHANGE, "TEXT_ADS_CHANGE", "Watch ad video to change", "Xem QC để thay đổi"},
    {TextID::TEXT_ADS_REVIVE, "TEXT_ADS_REVIVE", "Watch ad video to revive", "Xem QC để hồi sinh"},
    {TextID::TEXT_AD_BADGE, "TEXT_AD_BADGE", "Ad", "QC"},
    {TextID::TEXT_AD_INTERSTITIAL_TITLE, "TEXT_AD_INTERSTITIAL_TITLE", "Enjoying Mousetrail?",
     "Bạn thích Mousetrail chứ?"},
    {TextID::TEXT_AD_INTERSTITIAL_LINE, "TEXT_AD_INTERSTITIAL_LINE",
     "Draw a trail, capture the meadow and outsmart the cats!",
     "Vẽ đường, chiếm đồng cỏ và qua mặt lũ mèo!"},
    {TextID::TEXT_AD_INTERSTITIAL_ACTION, "TEXT_AD_INTERSTITIAL_ACTION", "Keep playing",
     "Chơi tiếp"},
    {TextID::TEXT_AD_REWARDED_HEADING, "TEXT_AD_REWARDED_HEADING",
     "Watch to the end to earn your reward", "Xem hết video để nhận thưởng"},
    {TextID::TEXT_AD_REWARDED_REMAINING, "TEXT_AD_REWARDED_REMAINING", "Reward in {0} s",
     "Nhận thưởng sau {0} giây"},
    {TextID::TEXT_AD_REWARDED_EARNED, "TEXT_AD_REWARDED_EARNED", "Reward earned!",
     "Đã nhận thưởng!"},
    {TextID::TEXT_AD_REWARDED_COLLECT, "TEXT_AD_REWARDED_COLLECT", "Close the video to collect it",
     "Đóng video để nhận thưởng"},
    {TextID::TEXT_AD_BANNER_LINE, "TEXT_AD_BANNER_LINE", "Trap the meadow, dodge the cats!",
     "Chiếm đồng cỏ, né lũ mèo!"},
};

// A forgotten or surplus row stops the build here. The functions that index kRows by identifier
// rely on this, since they check an id against kTextCount and not against the array's own size.
static_assert(std::size(kRows) == LocalizationData::kTextCount, "one row per TextID");
// The last identifier has value 77, so the count must be 78. A text appended to the enum needs
// four changes together: the identifier, its row, kTextCount and the identifier named in this
// check.
static_assert(LocalizationData::kTextCount == static_cast<int>(TextID::TEXT_AD_BANNER_LINE) + 1,
              "kTextCount must follow the last TextID");

// Compares each row's identifier with its position: TEXT_OKEY has value 19, so it must stand in
// kRows[19]. The length check above keeps the loop inside the array.
constexpr bool RowsInIdentifierOrder() {
    for (int i = 0; i < LocalizationData::kTextCount; ++i) {
        if (static_cast<int>(kRows[i].id) != i) return false;
    }
    return true;
}
// GetName depends on this, because it uses the identifier as an index into kRows. Without the
// check, two swapped rows would give each other's names.
static_assert(RowsInIdentifierOrder(), "a row is out of place: kRows[i] must hold TextID i");

using Table = std::array<std::array<std::string, LocalizationData::kLanguageCount>,
                         LocalizationData::kTextCount>;

// Built on first use and never written again.
const Table& Data() {
    // A function-local static is initialised exactly once, even when several threads arrive
    // together. Because the table is never resized or reassigned afterwards, the references
    // GetText returns into it stay valid.
    static const Table table = [] {
        Table t;
        for (const TextRow& row : kRows) {
            // Each row is placed by its own identifier, and the order inside the braces must
            // follow LangID: English at 0, Vietnamese at 1. The literals become std::string here,
            // so a lookup can return a reference instead of building a string every time.
            t[static_cast<std::size_t>(row.id)] = {row.english, row.vietnamese};
        }
        return t;
    }();
    return table;
}

// Must pass before an identifier is used as an index. Valid values are 0 to 77; kNoText is -1 and
// would turn into a huge number when cast to size_t.
bool InTable(TextID textID) {
    const int id = static_cast<int>(textID);
    return id >= 0 && id < LocalizationData::kTextCount;
}

// The limit of an index or an alignment in a placeholder; larger numbers make it plain text.
constexpr long kMaxPlaceholderNumber = 1'000'000;

// The parsed form of one placeholder. `index` is only what was written in the pattern; whether an
// argument with that index exists is left to Format, which also uses `length` to step over the
// whole placeholder.
struct Placeholder {
    std::size_t index = 0;
    long alignment = 0;      // > 0 pads on the left, < 0 on the right
    std::size_t length = 0;  // characters from '{' to '}' inclusive
};

// Reads a decimal number at `pos`; answers nothing if there is none or it is too large.
std::optional<long> ReadNumber(std::string_view s, std::size_t& pos) {
    // The start is remembered to tell "no digits" from the number zero: both leave `value` at 0,
    // but only the first leaves `pos` where it was. So "{0}" has an index and "{,5}" has none.
    const std::size_t start = pos;
    long value = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        value = value * 10 + (s[pos] - '0');
        // Testing after each digit also prevents overflow: the value is at most 1,000,000 before
        // the next multiplication, so it never exceeds 10,000,009, which fits even a 32-bit long.
        // 1,000,000 itself is accepted.
        if (value > kMaxPlaceholderNumber) return std::nullopt;
        ++pos;
    }
    if (pos == start) return std::nullopt;
    return value;
}

// Parses "{index[,alignment][:format]}" at the start of `s`.
std::optional<Placeholder> ParsePlaceholder(std::string_view s) {
    // The caller must have seen '{' at s[0]; it is not checked here. For "{0,-5:D2}" the index is
    // 0, the alignment is -5, "D2" is skipped, and '}' at position 8 gives a length of 9.
    std::size_t pos = 1;  // past '{'
    const std::optional<long> index = ReadNumber(s, pos);
    if (!index) return std::nullopt;
    Placeholder ph;
    ph.index = static_cast<std::size_t>(*index);
    if (pos < s.size() && s[pos] == ',') {
        ++pos;
        // The sign is taken off here because ReadNumber accepts digits only. Spaces are not
        // skipped either, so "{0, 5}" is no placeholder and stays in the text as written.
        const bool left = pos < s.size() && s[pos] == '-';
        if (left) ++pos;
        const std::optional<long> width = ReadNumber(s, pos);
        if (!width) return std::nullopt;
        ph.alignment = left ? -*width : *width;
    }
    // The suffix is skipped without being interpreted. Stopping at '{' as well as '}' keeps an
    // unclosed placeholder from swallowing the next one: in "{0:a{1}" the first brace is rejected
    // and printed, and Format still fills "{1}" when it gets there.
    if (pos < s.size() && s[pos] == ':') {
        while (pos < s.size() && s[pos] != '}' && s[pos] != '{') ++pos;
    }
    // Covers both a pattern that ends too early, such as "{0", and an unexpected character after
    // the number, such as "{0x}".
    if (pos >= s.size() || s[pos] != '}') return std::nullopt;
    ph.length = pos + 1;
    return ph;
}

// Letters, not bytes, so that Vietnamese arguments line up like English ones.
std::size_t CountCodePoints(std::string_view s) {
    // In UTF-8 every byte of the form 10xxxxxx continues a letter begun earlier, so counting the
    // other bytes counts code points. "Mèo" takes 4 bytes but counts as 3. A separate combining
    // mark would count as a letter of its own.
    std::size_t n = 0;
    for (const char c : s) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

// The sign of `alignment` chooses the side and its size the total width: "Mèo" with 5 gets two
// spaces in front, with -5 two behind, and with 0 none. An argument longer than the width is
// written whole, never cut.
void AppendAligned(std::string& out, const std::string& arg, long alignment) {
    const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    const std::size_t letters = CountCodePoints(arg);
    // The comparison is needed because the sizes are unsigned: width 2 with 3 letters would
    // otherwise wrap round to an enormous padding.
    const std::size_t padding = width > letters ? width - letters : 0;
    if (alignment > 0) out.append(padding, ' ');
    out += arg;
    if (alignment < 0) out.append(padding, ' ');
}

}  // namespace

const std::string& LocalizationData::GetText(LangID langID, TextID textID) {
    // Static because the function returns a reference; a local string would be gone before the
    // caller could read it.
    static const std::string kEmpty;
    if (!InTable(textID)) {
        // Negative ids are the callers' "no text"; anything past the table is a bad id in a
        // scene or configuration file, worth a line in the log but not a crash.
        if (static_cast<int>(textID) >= kTextCount) {
            Log::Warning("LocalizationData: no text with id " +
                         std::to_string(static_cast<int>(textID)));
        }
        return kEmpty;
    }
    // The check is on the integer because an enum cast from a stored number can hold a value
    // without a name: 2 or -1 becomes 0, English. After this both indices are known to lie inside
    // the table.
    int lang = static_cast<int>(langID);
    if (lang < 0 || lang >= kLanguageCount) lang = static_cast<int>(LangID::ENGLISH);
    return Data()[static_cast<std::size_t>(textID)][static_cast<std::size_t>(lang)];
}

// Reads the row at the identifier's own position, which the compile-time order check makes
// correct.
std::string_view LocalizationData::GetName(TextID textID) {
    return InTable(textID) ? kRows[static_cast<std::size_t>(textID)].name : "";
}

// Compares the whole name, case included, row by row: "TEXT_OKEY" is found, while "text_okey" and
// the displayed "Okay" are not. The names are distinct identifiers, so at most one row can match.
std::optional<LocalizationData::TextID> LocalizationData::FromName(std::string_view name) {
    for (const TextRow& row : kRows)
        if (name == row.name) return row.id;
    return std::nullopt;
}

// Makes one pass from left to right and never looks again at what it has written, so braces inside
// an argument come out unchanged. "Level {0}." with the argument "7" gives "Level 7.".
std::string LocalizationData::Format(std::string_view pattern, std::span<const std::string> args) {
    std::string out;
    // Only a starting size; the string still grows when the arguments are longer than their
    // placeholders.
    out.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // Doubled braces must be tested before placeholders, or "{{0}}" would be filled instead of
        // giving "{0}". With the argument "7", "{{{0}}}" becomes "{7}": one pair, the placeholder,
        // then the other pair.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;  // "{{" or "}}"
            i += 2;
            continue;
        }
        if (c == '{') {
            // Taking the substring of a view copies no text. With one argument "{2}" parses but
            // fails the index test, so control falls through and the brace is written as an
            // ordinary character.
            const std::optional<Placeholder> ph = ParsePlaceholder(pattern.substr(i));
            if (ph && ph->index < args.size()) {
                AppendAligned(out, args[ph->index], ph->alignment);
                i += ph->length;
                continue;
            }
        }
        // Moving on by one byte is correct for UTF-8 too, because the bytes of a multi-byte letter
        // are all 0x80 or higher and can never be mistaken for a brace.
        out += c;
        ++i;
    }
    return out;
}

// Lets callers write the arguments in braces. The span only points at the list's strings, which
// outlive this call, and the result owns its text.
std::string LocalizationData::Format(std::string_view pattern,
                                     std::initializer_list<std::string> args) {
    return Format(pattern, std::span<const std::string>(args.begin(), args.size()));
}
