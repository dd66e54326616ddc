/*
 * Reads JSON text or files under limits on size, nesting and comments, and words the errors. A
 * parse first runs FastReader, which feeds DomBuilder, and on a refusal runs the library's SAX
 * parser into a new DomBuilder; neither attempt says what was wrong. ParseJsonText then goes over
 * the text again with Scanner, for depth, repeated keys and oversized numbers, and last with the
 * library's throwing parser, whose message it keeps. The streaming entry hands the elements of one
 * top-level array to a callback as they complete, so it stops after FastReader and leaves a
 * failure to its caller.
 */
#include "engine/core/json_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unordered_set>

namespace engine {

namespace fs = std::filesystem;

// Uses the largest unit that divides the size exactly, so limits are not rounded: 1048576 gives "1
// MB", 1572864 gives "1536 KB" and 1500 gives "1500 bytes".
std::string DescribeBytes(std::size_t bytes) {
    if (bytes >= (std::size_t(1) << 20) && bytes % (std::size_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

// On failure why holds a phrase meant to follow the file's name, as ReadJsonFile joins them.
// Refusals before reading starts leave text alone; later ones empty it.
bool ReadTextFile(const fs::path& path, std::size_t maxBytes, std::string& text, std::string& why) {
    std::error_code ec;
    // Follows links: a link to a device or a folder is refused like the thing itself.
    const fs::file_status st = fs::status(path, ec);
    if (ec || st.type() == fs::file_type::not_found) {
        why = "cannot be read (" + (ec ? ec.message() : std::string("no such file")) + ")";
        return false;
    }
    if (st.type() == fs::file_type::directory) {
        why = "is a folder, not a file";
        return false;
    }
    // Pipes and devices can block or go on without end, so they are refused before opening.
    if (st.type() != fs::file_type::regular) {
        why = "is not a regular file";
        return false;
    }
    const std::string tooLarge = "is larger than " + DescribeBytes(maxBytes);
    // Turns a large file away before reading it. When the size cannot be had, the check inside the
    // loop still applies.
    const auto size = fs::file_size(path, ec);
    if (!ec && size > maxBytes) {
        why = tooLarge;
        return false;
    }
    // Cleared so that a value left by an earlier call is not reported; the stream need not set
    // errno itself.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = std::string("cannot be read (") + (errno ? std::strerror(errno) : "open failed") + ")";
        return false;
    }
    // Read at most one byte past the limit, in case the file grows while we read it.
    text.clear();
    char buf[1 << 16];
    while (in) {
        in.read(buf, sizeof buf);
        text.append(buf, std::size_t(in.gcount()));
        // A file of exactly maxBytes passes. The partial text is dropped so that the caller cannot
        // take it for a whole file.
        if (text.size() > maxBytes) {
            text.clear();
            why = tooLarge;
            return false;
        }
    }
    // End of file also ends the loop; bad() is what marks a real read error.
    if (in.bad()) {
        text.clear();
        why = "cannot be read (read error)";
        return false;
    }
    return true;
}

namespace {

// `cp` (a code point) written as UTF-8.
void AppendUtf8(std::string& out, unsigned cp) {
    // Picks one to four bytes by the size of cp and puts six bits in each following byte: U+00E9
    // gives C3 A9, U+20AC gives E2 82 AC. Surrogates are not filtered here.
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// One pass over the text, tracking only the structure. Whatever is not plain JSON (with
// comments when allowed) ends the scan quietly: the parser then reports the syntax error.
class Scanner {
public:
    Scanner(const std::string& s, const std::string& file, const JsonLimits& lim, std::vector<std::string>& errors)
        : s_(s), file_(file), lim_(lim), errors_(errors) {}

    // False means one error was added; true means nothing was found or the scan gave up, so true
    // does not promise valid JSON.
    bool Run() {
        while (SkipSpace()) {
            const char c = s_[i_];
            if (c == '{' || c == '[') {
                // Tested before the push: with maxDepth 2, [[]] passes and the third bracket of
                // [[[ fails. DomBuilder::Open uses the same test and the two must agree.
                if (int(stack_.size()) >= lim_.maxDepth)
                    return Fail(At(i_) + ": nested deeper than " + std::to_string(lim_.maxDepth) + " levels");
                stack_.push_back(Frame{c == '{'});
                ++i_;
            } else if (c == '}' || c == ']') {
                if (stack_.empty() || stack_.back().object != (c == '}')) return true;
                stack_.pop_back();
                ++i_;
            } else if (c == ',') {
                if (stack_.empty()) return true;
                Frame& f = stack_.back();
                if (f.object)
                    f.wantKey = true;
                else
                    ++f.index;
                ++i_;
            } else if (c == ':') {
                ++i_;
            } else if (c == '"') {
                const std::size_t start = i_;
                std::string str;
                if (!String(str)) return true;
                // A string is a key only when its object is waiting for one. Clearing wantKey
                // makes the next string the value, until a comma sets it again.
                if (!stack_.empty() && stack_.back().object && stack_.back().wantKey) {
                    Frame& f = stack_.back();
                    f.wantKey = false;
                    if (!f.keys.insert(str).second)
                        return Fail(file_ + ": " + Path(&str) + ": key \"" + str +
                                    "\" is written twice in one object (" + Where(start) + ")");
                    f.key = std::move(str);
                }
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                const std::size_t start = i_;
                // Takes a loose run of number characters, leaving the exact grammar to the parser.
                // The test for 0 is needed because strchr also finds the terminator.
                while (i_ < s_.size() &&
                       ((s_[i_] != 0 && std::strchr("+-.eE", s_[i_])) || (s_[i_] >= '0' && s_[i_] <= '9')))
                    ++i_;
                const std::string num = s_.substr(start, i_ - start);
                const double d = std::strtod(num.c_str(), nullptr);
                // strtod gives infinity for numbers past the range of a double, such as 1e999;
                // tiny ones that sink to zero pass.
                if (std::isinf(d))
                    return Fail(file_ + ": " + Path(nullptr) + ": the number " + num + " is too large (" +
                                Where(start) + ")");
            } else if (c >= 'a' && c <= 'z') {
                while (i_ < s_.size() && s_[i_] >= 'a' && s_[i_] <= 'z') ++i_;
            } else {
                return true;
            }
        }
        return true;
    }

private:
    struct Frame {
        bool object;
        bool wantKey = true;
        std::size_t index = 0;
        std::string key;
        std::unordered_set<std::string> keys;
        explicit Frame(bool o) : object(o) {}
    };

    bool Fail(const std::string& e) {
        errors_.push_back(e);
        return false;
    }

    // Both counts start at 1 and columns count bytes. It walks from the start of the text, so it
    // is called just when an error is being worded.
    std::string Where(std::size_t at) const {
        std::size_t line = 1, col = 1;
        for (std::size_t k = 0; k < at && k < s_.size(); ++k) {
            if (s_[k] == '\n') {
                ++line;
                col = 1;
            } else
                ++col;
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(col);
    }
    std::string At(std::size_t at) const { return file_ + ": " + Where(at); }

    // The JSON path of the current place; `key` is the key being read in the innermost object.
    std::string Path(const std::string* key) const {
        // For 1e999 in {"a":[1,1e999]} the object adds /a and the array adds /1, giving /a/1.
        // Outside a container the result is a single slash.
        std::string p;
        for (std::size_t k = 0; k < stack_.size(); ++k) {
            const Frame& f = stack_[k];
            const bool last = k + 1 == stack_.size();
            if (f.object) {
                const std::string& name = last && key ? *key : f.key;
                // No key has been read at this place yet, so the path ends at the object itself.
                if (last && !key && f.wantKey) break;
                p += "/" + name;
            } else {
                p += "/" + std::to_string(f.index);
            }
        }
        return p.empty() ? "/" : p;
    }

    // True leaves i_ on a character to look at. False means the end or an unclosed block comment,
    // and Run then stops without an error.
    bool SkipSpace() {
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++i_;
                continue;
            }
            if (c == '/' && lim_.comments && i_ + 1 < s_.size()) {
                if (s_[i_ + 1] == '/') {
                    while (i_ < s_.size() && s_[i_] != '\n') ++i_;
                    continue;
                }
                if (s_[i_ + 1] == '*') {
                    const std::size_t end = s_.find("*/", i_ + 2);
                    if (end == std::string::npos) return false;
                    i_ = end + 2;
                    continue;
                }
            }
            return true;
        }
        return false;
    }


    // Does not move i_, so String can look ahead at a possible second escape and leave it unread
    // when it does not fit.
    bool Hex4(std::size_t at, unsigned& v) const {
        if (at + 4 > s_.size()) return false;
        v = 0;
        for (std::size_t k = at; k < at + 4; ++k) {
            const char h = s_[k];
            v <<= 4;
            if (h >= '0' && h <= '9')
                v |= unsigned(h - '0');
            else if (h >= 'a' && h <= 'f')
                v |= unsigned(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                v |= unsigned(h - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // Decodes a string the way the parser will, so "a" and "\u0061" are the same key.
    bool String(std::string& out) {
        ++i_;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '"') {
                ++i_;
                return true;
            }
            if (c != '\\') {
                out += c;
                ++i_;
                continue;
            }
            if (i_ + 1 >= s_.size()) return false;
            const char e = s_[i_ + 1];
            i_ += 2;
            switch (e) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    unsigned cp = 0;
                    if (!Hex4(i_, cp)) return false;
                    i_ += 4;
                    unsigned lo = 0;
                    // A high half followed by a low half makes one character: D83D and DE00 give
                    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A half on its own goes through as
                    // it is, since the parser refuses it later.
                    if (cp >= 0xD800 && cp < 0xDC00 && i_ + 1 < s_.size() && s_[i_] == '\\' && s_[i_ + 1] == 'u' &&
                        Hex4(i_ + 2, lo) && lo >= 0xDC00 && lo < 0xE000) {
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                        i_ += 6;
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default:
                    out += e;
                    break;
            }
        }
        return false;
    }

    const std::string& s_;
    const std::string& file_;
    const JsonLimits& lim_;
    std::vector<std::string>& errors_;
    std::size_t i_ = 0;
    std::vector<Frame> stack_;
};

}  // namespace

namespace {

// Builds the document in the same pass that checks it: nesting depth when a container opens,
// a key written twice when it is inserted, numbers out of range when they are read (the parser
// refuses those already). Any fault just stops the build: the caller then goes the careful way
// (Scanner, then the parser's own message), which words every error exactly.
class DomBuilder {
public:
    // Keeps a view, references and a pointer, so the key, the limits, the document and the sink
    // must outlive the builder. A null sink turns streaming off.
    DomBuilder(nlohmann::json& root, const JsonLimits& lim, std::string_view streamKey, const JsonElementSink* sink)
        : root_(root), lim_(lim), streamKey_(streamKey), sink_(sink) {}

    // The public names and parameters from here on are those sax_parse calls, and returning false
    // ends the parse.
    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(nlohmann::json::number_integer_t v) { return Put(v); }
    bool number_unsigned(nlohmann::json::number_unsigned_t v) { return Put(v); }
    bool number_float(nlohmann::json::number_float_t v, const std::string&) { return !std::isinf(v) && Put(v); }
    bool string(std::string& v) { return Put(std::move(v)); }
    bool binary(nlohmann::json::binary_t&) { return false; }

    bool start_object(std::size_t) { return Open(nlohmann::json::value_t::object); }
    bool start_array(std::size_t) {
        // Read before Open, whose Put clears the flag.
        const bool stream = streamNext_;
        if (!Open(nlohmann::json::value_t::array)) return false;
        if (stream) streamed_ = stack_.back();
        return true;
    }
    bool key(std::string& k) {
        auto& obj = stack_.back()->get_ref<nlohmann::json::object_t&>();
        // Only a key of the outermost object counts, since a single open container means the root.
        // The comparison has to come before k is moved from.
        streamNext_ = sink_ && stack_.size() == 1 && k == streamKey_;
        // Nothing is inserted when the key is already there, and the false return stops the build
        // on the repeat.
        auto r = obj.try_emplace(std::move(k));
        if (!r.second) return false;
        slot_ = &r.first->second;
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() {
        if (stack_.back() == streamed_) streamed_ = nullptr;
        return Close();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) { return false; }

private:
    template <class V>
    bool Put(V&& v) {
        // Cleared whatever the value is, so a streamed key whose value is not an array is kept
        // like other keys.
        streamNext_ = false;
        if (stack_.empty()) {
            root_ = nlohmann::json(std::forward<V>(v));
            last_ = &root_;
            return true;
        }
        nlohmann::json& top = *stack_.back();
        if (top.is_array()) {
            auto& arr = top.get_ref<nlohmann::json::array_t&>();
            arr.emplace_back(std::forward<V>(v));
            last_ = &arr.back();
            // Scalars are complete at once; arrays and objects are still empty here and wait for
            // Close.
            if (&top == streamed_ && !last_->is_structured()) Hand();
            return true;
        }
        *slot_ = nlohmann::json(std::forward<V>(v));
        last_ = slot_;
        return true;
    }
    bool Open(nlohmann::json::value_t t) {
        if (int(stack_.size()) >= lim_.maxDepth) return false;
        Put(t);
        stack_.push_back(last_);
        return true;
    }
    bool Close() {
        stack_.pop_back();
        // After the pop the top is the parent, so this sees an element of the streamed array
        // finishing, not the array itself.
        if (!stack_.empty() && stack_.back() == streamed_) Hand();
        return true;
    }
    // The element just completed in the streamed array goes to the sink and leaves the document.
    void Hand() {
        // The sink gets a reference to an element that is removed right after, so it must move or
        // copy what it wants to keep. The streamed array thus holds one element at a time.
        auto& arr = streamed_->get_ref<nlohmann::json::array_t&>();
        (*sink_)(handed_++, arr.back());
        arr.pop_back();
    }

    nlohmann::json& root_;
    const JsonLimits& lim_;
    std::string_view streamKey_;
    const JsonElementSink* sink_;
    // The pointers stay good because a parent gains no new element while a child is open, and the
    // object type keeps its values in place on insertion.
    std::vector<nlohmann::json*> stack_;  // the open arrays and objects
    nlohmann::json* slot_ = nullptr;      // the value of the key just read
    nlohmann::json* last_ = nullptr;      // the value just added
    nlohmann::json* streamed_ = nullptr;  // the array whose elements go to the sink
    bool streamNext_ = false;             // the key just read is the streamed one
    // Index given to the sink, counted from 0; the array's own size cannot serve because it
    // shrinks after each hand-over.
    std::size_t handed_ = 0;
};

// Reads plain JSON (with comments when allowed) into the builder, several times faster than the
// library's parser. It takes only what it is sure that parser reads the same way, to the same
// values and kinds of number, and gives up on anything else: any syntax error, a byte order
// mark, a NUL byte, a token followed by anything but a space, a comment or punctuation.
class FastReader {
public:
    FastReader(const std::string& s, bool comments, DomBuilder& b)
        : p_(s.data()), end_(s.data() + s.size()), comments_(comments), b_(b) {}

    // A loop with its own stack instead of recursion, so deep nesting does not use up the call
    // stack. haveValue switches between two states: a value is due, or a comma, a closer or the
    // end is due.
    bool Run() {
        std::vector<bool> inObject;  // the open containers: object or array
        bool haveValue = false;      // a value was just completed
        if (!Space()) return false;
        for (;;) {
            if (!haveValue) {
                if (p_ == end_) return false;
                const char c = *p_;
                if (c == '{' || c == '[') {
                    ++p_;
                    const bool obj = c == '{';
                    if (!(obj ? b_.start_object(std::size_t(-1)) : b_.start_array(std::size_t(-1)))) return false;
                    if (!Space()) return false;
                    // An empty container is closed here, before inObject grows. This is the one
                    // place a closer may stand where a value is due, so [1,] is refused.
                    if (p_ < end_ && *p_ == (obj ? '}' : ']')) {
                        ++p_;
                        if (!(obj ? b_.end_object() : b_.end_array())) return false;
                        haveValue = true;
                        continue;
                    }
                    inObject.push_back(obj);
                    if (obj && !Key()) return false;
                    continue;
                }
                if (!Scalar()) return false;
                haveValue = true;
                continue;
            }
            if (!Space()) return false;
            if (inObject.empty()) return p_ == end_;
            if (p_ == end_) return false;
            const char c = *p_++;
            if (c == ',') {
                if (!Space()) return false;
                if (inObject.back() && !Key()) return false;
                haveValue = false;
            } else if (c == (inObject.back() ? '}' : ']')) {
                const bool obj = inObject.back();
                inObject.pop_back();
                // haveValue stays true: the closed container is itself the value just completed in
                // its parent.
                if (!(obj ? b_.end_object() : b_.end_array())) return false;
            } else {
                return false;
            }
        }
    }

private:
    // Spaces and comments; false on a comment that does not end or is not allowed.
    bool Space() {
        while (p_ < end_) {
            const char c = *p_;
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
                ++p_;
            } else if (c == '/') {
                if (!comments_ || p_ + 1 >= end_) return false;
                if (p_[1] == '/') {
                    p_ += 2;
                    while (p_ < end_ && *p_ != '\n' && *p_ != '\r') {
                        if (*p_ == '\0') return false;
                        ++p_;
                    }
                } else if (p_[1] == '*') {
                    p_ += 2;
                    for (;;) {
                        if (p_ + 1 >= end_ || *p_ == '\0') return false;
                        if (p_[0] == '*' && p_[1] == '/') break;
                        ++p_;
                    }
                    p_ += 2;
                } else {
                    return false;
                }
            } else {
                return true;
            }
        }
        return true;
    }

    // Where a token may end.
    bool Ends() const {
        if (p_ == end_) return true;
        const char c = *p_;
        return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == ',' || c == ']' || c == '}' || c == ':' ||
               c == '/';
    }

    bool Key() {
        if (p_ == end_ || *p_ != '"') return false;
        std::string k;
        // b_.key may empty k by moving it. The key reaches the builder before the colon is
        // checked, but a failure there drops the whole build.
        if (!String(k) || !b_.key(k) || !Space()) return false;
        if (p_ == end_ || *p_ != ':') return false;
        ++p_;
        return Space();
    }

    bool Literal(const char* word, std::size_t n) {
        // The length is checked first so that memcmp stays inside the text, and Ends refuses words
        // such as true1.
        if (std::size_t(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
        p_ += n;
        return Ends();
    }

    bool Scalar() {
        const char c = *p_;
        if (c == '"') {
            std::string v;
            return String(v) && b_.string(v);
        }
        if (c == 't') return Literal("true", 4) && b_.boolean(true);
        if (c == 'f') return Literal("false", 5) && b_.boolean(false);
        if (c == 'n') return Literal("null", 4) && b_.null();
        return Number();
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // Converted as the library does: integers as unsigned or signed 64-bit when they fit, else
    // (and anything with a fraction or exponent) as a double.
    bool Number() {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_) return false;
        // A leading zero stands alone: for 01 the digit 1 is left over and Ends refuses it.
        if (*p_ == '0') ++p_;
        else if (Digit(*p_)) while (p_ < end_ && Digit(*p_)) ++p_;
        else return false;
        bool real = false;
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ < end_ && Digit(*p_)) ++p_;
            real = true;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ < end_ && Digit(*p_)) ++p_;
            real = true;
        }
        if (!Ends()) return false;
        char* stop = nullptr;
        if (!real) {
            // On overflow errno is set and the number falls through to the double below:
            // 18446744073709551616, one past the largest unsigned 64-bit value, becomes about
            // 1.8e19.
            errno = 0;
            if (negative) {
                const long long v = std::strtoll(start, &stop, 10);
                // The conversion must stop where the scan above did. It cannot run off the text
                // because that is a std::string, which closes with a NUL.
                if (stop != p_) return false;
                if (errno == 0) return b_.number_integer(v);
            } else {
                const unsigned long long v = std::strtoull(start, &stop, 10);
                if (stop != p_) return false;
                if (errno == 0) return b_.number_unsigned(v);
            }
        }
        const double d = std::strtod(start, &stop);
        if (stop != p_) return false;  // a locale that does not write '.'
        return b_.number_float(d, std::string());
    }

    // Moves p_ past the digits, unlike the one in Scanner; after a failure the reader gives up, so
    // the position no longer matters.
    bool Hex4(unsigned& v) {
        if (end_ - p_ < 4) return false;
        v = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = *p_++;
            v <<= 4;
            if (h >= '0' && h <= '9') v |= unsigned(h - '0');
            else if (h >= 'a' && h <= 'f') v |= unsigned(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') v |= unsigned(h - 'A' + 10);
            else return false;
        }
        return true;
    }


    // The length of the well-formed UTF-8 sequence at p_ (its first byte 0x80 or more), or 0.
    std::size_t Utf8Length() const {
        // Gives 0 past the end, which is outside the range of a following byte, so a cut-off
        // sequence fails without a separate check.
        const auto b = [this](std::ptrdiff_t k) { return p_ + k < end_ ? static_cast<unsigned char>(p_[k]) : 0u; };
        const auto cont = [&b](std::ptrdiff_t k, unsigned lo, unsigned hi) { return b(k) >= lo && b(k) <= hi; };
        const unsigned c = b(0);
        if (c >= 0xC2 && c <= 0xDF) return cont(1, 0x80, 0xBF) ? 2 : 0;
        // The narrower second byte refuses longer-than-needed forms after E0 and F0, surrogates
        // after ED and values above U+10FFFF after F4.
        if (c == 0xE0) return cont(1, 0xA0, 0xBF) && cont(2, 0x80, 0xBF) ? 3 : 0;
        if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1, 0x80, 0xBF) && cont(2, 0x80, 0xBF) ? 3 : 0;
        if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2, 0x80, 0xBF) ? 3 : 0;
        if (c == 0xF0) return cont(1, 0x90, 0xBF) && cont(2, 0x80, 0xBF) && cont(3, 0x80, 0xBF) ? 4 : 0;
        if (c >= 0xF1 && c <= 0xF3) return cont(1, 0x80, 0xBF) && cont(2, 0x80, 0xBF) && cont(3, 0x80, 0xBF) ? 4 : 0;
        if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2, 0x80, 0xBF) && cont(3, 0x80, 0xBF) ? 4 : 0;
        return 0;
    }

    // p_ is at the opening quote.
    bool String(std::string& out) {
        ++p_;
        for (;;) {
            // Plain ASCII is copied in runs, and the inner loop stops at a byte that needs its own
            // handling: a quote, a backslash, a control character or the start of a longer
            // sequence.
            const char* run = p_;
            while (p_ < end_) {
                const unsigned char u = static_cast<unsigned char>(*p_);
                if (u < 0x20 || u >= 0x80 || u == '"' || u == '\\') break;
                ++p_;
            }
            out.append(run, std::size_t(p_ - run));
            if (p_ == end_) return false;
            const unsigned char u = static_cast<unsigned char>(*p_);
            if (u == '"') {
                ++p_;
                return Ends();
            }
            if (u < 0x20) return false;
            if (u >= 0x80) {
                const std::size_t n = Utf8Length();
                if (n == 0) return false;
                out.append(p_, n);
                p_ += n;
                continue;
            }
            // A backslash.
            if (++p_ == end_) return false;
            const char e = *p_++;
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned cp = 0;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        unsigned lo = 0;
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                        p_ += 2;
                        if (!Hex4(lo) || lo < 0xDC00 || lo > 0xDFFF) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default:
                    return false;
            }
        }
    }

    const char* p_;
    const char* end_;
    bool comments_;
    DomBuilder& b_;
};

bool TryParse(const std::string& text, nlohmann::json& out, const JsonLimits& limits, std::string_view key,
              const JsonElementSink* sink) {
    if (text.size() > limits.maxBytes) return false;
    // Built apart from out, so a failed attempt leaves out untouched.
    nlohmann::json doc;
    {
        DomBuilder builder(doc, limits, key, sink);
        if (FastReader(text, limits.comments, builder).Run()) {
            out = std::move(doc);
            return true;
        }
    }
    // Handed-over elements cannot be taken back: a streamed read that gives up is the caller's.
    if (sink) return false;
    // The first builder may have stopped halfway, so both it and the document are replaced. This
    // second try accepts some text that FastReader gives up on, such as one with a byte order
    // mark.
    doc = nlohmann::json();
    DomBuilder builder(doc, limits, key, sink);
    if (!nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true, limits.comments))
        return false;
    out = std::move(doc);
    return true;
}

}  // namespace

// On false, take may already have received elements, which the caller has to discard, and no
// reason is given. On true, a streamed array is left in out under its key, but empty.
bool TryParseJsonStreaming(const std::string& text, std::string_view key, const JsonElementSink& take,
                           nlohmann::json& out, const JsonLimits& limits) {
    return TryParse(text, out, limits, key, &take);
}

bool ParseJsonText(const std::string& text, const std::string& file, nlohmann::json& out,
                   std::vector<std::string>& errors, const JsonLimits& limits) {
    // The steps below run only after a refusal, and each way out through false adds one error.
    if (TryParse(text, out, limits, {}, nullptr)) return true;
    if (text.size() > limits.maxBytes) {
        errors.push_back(file + ": is larger than " + DescribeBytes(limits.maxBytes));
        return false;
    }
    // Scanner goes first because the library's parser keeps the last of two equal keys and sets no
    // depth limit, so it would accept both.
    if (!Scanner(text, file, limits, errors).Run()) return false;
    try {
        out = nlohmann::json::parse(text, nullptr, true, limits.comments);
        return true;
    } catch (const nlohmann::json::exception& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> keep from "line".
        const std::size_t at = what.find("line ");
        errors.push_back(file + ": " + (at != std::string::npos ? what.substr(at) : what));
        return false;
    }
}

// Reading and parsing share one size limit, and errors begin with the path in both cases.
bool ReadJsonFile(const fs::path& path, nlohmann::json& out, std::vector<std::string>& errors,
                  const JsonLimits& limits) {
    std::string text, why;
    if (!ReadTextFile(path, limits.maxBytes, text, why)) {
        errors.push_back(path.string() + ": " + why);
        return false;
    }
    return ParseJsonText(text, path.string(), out, errors, limits);
}

}  // namespace engine
