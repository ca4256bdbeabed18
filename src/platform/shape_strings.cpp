// The graphics command-string interpreter behind every scenery and vessel shape.
//
// The pen's position and colour are the display's (last point referenced, penColour); the
// interpreter adds its own scale, turn and the two carried fractions, which outlive a call.
#include "platform/shape_strings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/display_internal.h"
#include "platform/drawing.h"
#include "platform/screen.h"

namespace platform {

namespace {

using Coord = std::int64_t;

constexpr int kNeutralScale = 4;  // S 4: one unit per pixel
constexpr int kHalf = 128;        // one half in the carried fractions' 1/256 pixel
// The pen never wanders further than this from the screen: a pixel position beyond it cannot come
// back on screen within a line of any shape, and it keeps every sum far from overflow.
constexpr Coord kFarAway = Coord{1} << 30;
// Lines reaching beyond this box are cut to it before drawing, so the visible part keeps its
// slope exactly even for a pen a thousand screens away.
constexpr double kDrawBox = 1 << 20;

struct ShapePen {
    int scale = kNeutralScale;
    int angle = 0;  // degrees, counter-clockwise as seen on the screen
    int fractionX = kHalf;
    int fractionY = kHalf;
    bool operator==(const ShapePen&) const = default;
};

ShapePen pen;

// Cosine and sine of the last turn used (no turn uses the sentinel).
struct TurnCache {
    int angle = 1 << 30;
    double c = 1, s = 0;
};
TurnCache turn;

// See setShapeWorkLimit; 0 is none.
std::uint64_t workLimit = 0;

// llround without the library call: below 2^52 the whole part and the fraction are both exact.
Coord roundHalfAway(double v) {
    constexpr double kExact = 4503599627370496.0;  // 2^52
    if (!(std::fabs(v) < kExact)) return std::llround(v);
    auto whole = static_cast<Coord>(v);
    const double fraction = v - static_cast<double>(whole);
    if (fraction >= 0.5)
        ++whole;
    else if (fraction <= -0.5)
        --whole;
    return whole;
}

// The pen position lives in the display's last point referenced.
void movePen(Display& d, Coord x, Coord y) {
    d.lastX = static_cast<int>(x);
    d.lastY = static_cast<int>(y);
}

// Whole pixels of a value in 1/256 pixel, rounded down: the shift rounds towards minus infinity.
Coord floorDiv256(Coord value) { return value >> 8; }

Coord clampFar(Coord value) { return std::clamp(value, -kFarAway, kFarAway); }

// Liang-Barsky cut of a segment to the square of half-width kDrawBox; false when it misses it.
bool cutToDrawBox(double& x1, double& y1, double& x2, double& y2) {
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 + kDrawBox, kDrawBox - x1, y1 + kDrawBox, kDrawBox - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const double ox = x1, oy = y1;
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
    return true;
}

void drawPenLine(Coord fromX, Coord fromY, Coord toX, Coord toY) {
    constexpr auto kBox = static_cast<Coord>(kDrawBox);
    if (std::max({std::abs(fromX), std::abs(fromY), std::abs(toX), std::abs(toY)}) <= kBox) {
        drawPixelLine(static_cast<int>(fromX), static_cast<int>(fromY), static_cast<int>(toX),
                      static_cast<int>(toY));
        return;
    }
    double x1 = static_cast<double>(fromX), y1 = static_cast<double>(fromY);
    double x2 = static_cast<double>(toX), y2 = static_cast<double>(toY);
    if (!cutToDrawBox(x1, y1, x2, y2)) return;  // nowhere near the screen
    // Cut ends are not whole pixels; round them as the line would have passed them. Within the
    // box every end is then a whole number of pixels that an int holds exactly.
    x1 = std::nearbyint(x1);
    y1 = std::nearbyint(y1);
    x2 = std::nearbyint(x2);
    y2 = std::nearbyint(y2);
    drawPixelLine(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2));
}

// One decoded command. Parsing needs nothing of the pen, so a text can be decoded once and its
// commands carried out any number of times with the same effect as reading it afresh.
enum class Op : std::uint8_t { Move, MoveTo, Blank, Stay, Angle, Colour, Scale, Fill };

struct Command {
    Op op = Op::Blank;
    int a = 0, b = 0;  // offset or point for moves, the value (and border for P) otherwise
};

// Reading stops here with the position of the bad character.
struct ParseStop {
    std::size_t at;
};

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::size_t pos() const { return pos_; }
    void setPos(std::size_t pos) { pos_ = pos; }
    bool atEnd() const { return pos_ >= text_.size(); }

    // Between commands a semicolon is as good as a blank.
    void skipSeparators() {
        while (pos_ < text_.size() && (isBlank(text_[pos_]) || text_[pos_] == ';')) ++pos_;
    }

    // The command at the (non-separator) current position; throws ParseStop on a bad one.
    Command next() {
        const std::size_t at = pos_;
        const char letter = upper(text_[pos_++]);
        switch (letter) {
            case 'U':
                return countedMove(0, -1);
            case 'D':
                return countedMove(0, 1);
            case 'L':
                return countedMove(-1, 0);
            case 'R':
                return countedMove(1, 0);
            case 'E':
                return countedMove(1, -1);
            case 'F':
                return countedMove(1, 1);
            case 'G':
                return countedMove(-1, 1);
            case 'H':
                return countedMove(-1, -1);
            case 'M':
                return moveCommand();
            case 'B':
                return {Op::Blank};
            case 'N':
                return {Op::Stay};
            case 'A':
                return {Op::Angle, 90 * number(0, 3)};
            case 'T':
                if (peek() != 'A') fail(pos_);
                ++pos_;
                return {Op::Angle, number(-360, 360)};
            case 'C':
                return {Op::Colour, number(0, 15)};
            case 'S':
                return {Op::Scale, number(1, 255)};
            case 'P': {
                const int fill = number(0, 15);
                if (peek() != ',') fail(pos_);
                ++pos_;
                return {Op::Fill, fill, number(0, 15)};
            }
            default:
                fail(at);  // X included: there is nothing for it to refer to
        }
    }

private:
    static char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
    static bool isBlank(char c) { return c == ' ' || c == '\t'; }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    [[noreturn]] static void fail(std::size_t at) { throw ParseStop{at}; }

    void skipBlanks() {
        while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    }
    // The next character that is not a blank, upper case; 0 at the end of the text.
    char peek() {
        skipBlanks();
        return pos_ < text_.size() ? upper(text_[pos_]) : '\0';
    }
    bool numberFollows() {
        const char c = peek();
        return c == '+' || c == '-' || isDigit(c);
    }

    // An optional sign and one to five digits, blanks allowed between them.
    int number(int low, int high, bool* signed_ = nullptr) {
        const std::size_t size = text_.size();
        const char* const text = text_.data();
        // Most numbers are digits, perhaps signed, right after their letter: read those in one go;
        // anything else (blanks, six digits, out of range) takes the full way below.
        {
            std::size_t p = pos_;
            const bool sign = p < size && (text[p] == '+' || text[p] == '-');
            const bool minus = sign && text[p] == '-';
            if (sign) ++p;
            if (p < size && isDigit(text[p])) {
                int value = 0;
                for (int digits = 0; p < size && isDigit(text[p]) && digits < 5; ++p, ++digits)
                    value = value * 10 + (text[p] - '0');
                if (minus) value = -value;
                if ((p >= size || (!isDigit(text[p]) && !isBlank(text[p]))) && value >= low &&
                    value <= high) {
                    pos_ = p;
                    if (sign && signed_ != nullptr) *signed_ = true;
                    if (pos_ < size && text[pos_] == ';') ++pos_;
                    return value;
                }
            }
        }
        const char first = peek();
        bool negative = false;
        if (first == '+' || first == '-') {
            negative = first == '-';
            ++pos_;
            if (signed_ != nullptr) *signed_ = true;
        }
        int value = 0, digits = 0;
        for (;;) {
            while (pos_ < size && isBlank(text[pos_])) ++pos_;
            if (pos_ >= size || !isDigit(text[pos_])) break;
            if (digits == 5) fail(pos_);
            value = value * 10 + (text[pos_] - '0');
            ++digits;
            ++pos_;
        }
        if (digits == 0) fail(pos_);
        if (negative) value = -value;
        if (value < low || value > high) fail(pos_ - 1);
        // A semicolon after a number is only punctuation (the blanks before it were skipped above).
        if (pos_ < size && text[pos_] == ';') ++pos_;
        return value;
    }

    Command countedMove(int unitX, int unitY) {
        const int count = numberFollows() ? number(-99999, 99999) : 1;
        return {Op::Move, unitX * count, unitY * count};
    }

    Command moveCommand() {
        bool relative = false;
        const int x = number(-99999, 99999, &relative);
        if (peek() != ',') fail(pos_);
        ++pos_;
        const int y = number(-99999, 99999);
        return {relative ? Op::Move : Op::MoveTo, x, y};
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// A text decoded on its own. When its last command (or the bad one) read up to the end of the
// text, whatever follows could have changed that command: where more text follows, the commands
// before it are replayed and that one is read afresh from tailStart.
struct DecodedText {
    std::string text;
    std::vector<Command> commands;
    bool failed = false;
    std::size_t failAt = 0;  // from the start of the text
    bool readsToEnd = false;
    std::size_t beforeTail = 0;  // commands before the one that read to the end
    std::size_t tailStart = 0;
};

DecodedText decodeText(std::string_view text) {
    DecodedText out;
    out.text = std::string(text);
    Parser parser(text);
    for (;;) {
        parser.skipSeparators();
        if (parser.atEnd()) break;
        const std::size_t start = parser.pos();
        out.beforeTail = out.commands.size();
        out.tailStart = start;
        try {
            out.commands.push_back(parser.next());
        } catch (const ParseStop& stop) {
            out.failed = true;
            out.failAt = stop.at;
            out.readsToEnd = parser.atEnd();
            break;
        }
        if (parser.atEnd()) out.readsToEnd = true;
    }
    return out;
}

// Shape texts from the data files come back every frame; their decodings are kept by content.
// Short texts (the per-frame prefixes that place the pen) are read afresh: they change too often.
constexpr std::size_t kShortestKept = 32;
constexpr std::size_t kMostKept = 256;
constexpr std::size_t kMostKeptChars = std::size_t{1} << 20;

struct DecodeCache {
    std::unordered_map<std::size_t, DecodedText> byHash;
    std::size_t chars = 0;
};
DecodeCache decodeCache;

const DecodedText& decoded(std::string_view text) {
    const std::size_t hash = std::hash<std::string_view>{}(text);
    const auto found = decodeCache.byHash.find(hash);
    if (found != decodeCache.byHash.end() && found->second.text == text) return found->second;
    if (found != decodeCache.byHash.end()) {
        decodeCache.chars -= found->second.text.size();
        decodeCache.byHash.erase(found);
    }
    if (decodeCache.byHash.size() >= kMostKept || decodeCache.chars + text.size() > kMostKeptChars) {
        decodeCache.byHash.clear();
        decodeCache.chars = 0;
    }
    decodeCache.chars += text.size();
    return decodeCache.byHash.emplace(hash, decodeText(text)).first->second;
}

class Interpreter {
public:
    Interpreter(std::string_view text, std::span<const ShapeSegment> segments)
        : display_(mutableDisplay()),
          text_(text),
          segments_(segments),
          parser_(text),
          x_(display_.lastX),
          y_(display_.lastY) {
        // Decodings are looked up by segment, which needs the segments in order within the text.
        useDecoded_ = !segments_.empty();
        for (std::size_t i = 1; useDecoded_ && i < segments_.size(); ++i) {
            if (segments_[i].begin < segments_[i - 1].begin) useDecoded_ = false;
        }
    }

    // Whether the work is limited is decided once for the shape: without a limit, no command
    // pays for looking.
    void run() {
        if (workLimit != 0)
            runCommands<true>();
        else
            runCommands<false>();
    }

private:
    template <bool kLimited>
    void runCommands() {
        for (;;) {
            const std::size_t lastEnd = parser_.pos();
            parser_.skipSeparators();
            if (parser_.atEnd()) return;
            if (kLimited) countWorkFrom(parser_.pos());
            const bool live = std::exchange(readNextLive_, false);
            if (useDecoded_ && !live && runDecodedSegment<kLimited>(lastEnd)) continue;
            Command command;
            try {
                command = parser_.next();
            } catch (const ParseStop& stop) {
                fail(stop.at);
            }
            execute<kLimited>(command);
        }
    }

    // When the segment under the reading position starts between commands (at or after where
    // the last one ended), carries out its decoding and moves past it; false to read on live.
    template <bool kLimited>
    bool runDecodedSegment(std::size_t lastEnd) {
        const std::size_t here = parser_.pos();
        while (segment_ + 1 < segments_.size() && segments_[segment_ + 1].begin <= here) ++segment_;
        const std::size_t begin = segments_[segment_].begin;
        if (begin < lastEnd || begin > here) return false;  // mid-command, or before the first segment
        const std::size_t end = segment_ + 1 < segments_.size()
                                    ? std::min(segments_[segment_ + 1].begin, text_.size())
                                    : text_.size();
        if (end - begin < kShortestKept) return false;
        const DecodedText& text = decoded(text_.substr(begin, end - begin));
        if (text.readsToEnd && end != text_.size()) {
            for (std::size_t i = 0; i < text.beforeTail; ++i) execute<kLimited>(text.commands[i]);
            parser_.setPos(begin + text.tailStart);
            readNextLive_ = true;
            return true;
        }
        for (const Command& command : text.commands) execute<kLimited>(command);
        if (text.failed) fail(begin + text.failAt);
        parser_.setPos(end);
        return true;
    }

    const ShapeSegment* coveringSegment(std::size_t at) const {
        const ShapeSegment* covering = nullptr;
        for (const ShapeSegment& segment : segments_) {
            if (segment.begin <= at && (covering == nullptr || segment.begin >= covering->begin))
                covering = &segment;
        }
        return covering;
    }

    [[noreturn]] void fail(std::size_t at) const {
        const ShapeSegment* covering = coveringSegment(at);
        illegalFunctionCall(covering != nullptr ? covering->origin : TextOrigin{});
    }

    // Each segment's work is counted from where its first command starts.
    void countWorkFrom(std::size_t at) {
        const ShapeSegment* covering = coveringSegment(at);
        if (covering == costSegment_ && workCounted_) return;
        costSegment_ = covering;
        workCounted_ = true;
        workStart_ = drawingWork();
    }

    template <bool kLimited>
    void execute(const Command& command) {
        executeCommand(command);
        if (kLimited && drawingWork() - workStart_ > workLimit)
            raiseError("Too costly to draw", costSegment_ != nullptr ? costSegment_->origin : TextOrigin{});
    }

    void executeCommand(const Command& command) {
        switch (command.op) {
            case Op::Move:
                offsetMove(command.a, command.b);
                break;
            // Exactly there, and both carried fractions back to one half.
            case Op::MoveTo:
                finishMove(command.a, command.b, kHalf, kHalf);
                break;
            case Op::Blank:
                blank_ = true;
                break;
            case Op::Stay:
                stay_ = true;
                break;
            case Op::Angle:
                pen.angle = command.a;
                break;
            case Op::Colour:
                setPenColour(command.a);
                break;
            case Op::Scale:
                pen.scale = command.a;
                break;
            case Op::Fill:
                floodFill(static_cast<float>(x_), static_cast<float>(y_), command.a, command.b);
                break;
        }
    }

    // Scaled, then turned with the screen's aspect, in 1/256 pixel. Unturned moves go through
    // the same carried fractions, so a scale that is no multiple of 4 advances by the exact
    // average (S 6 with R 1 twice gives 2 then 1 pixels from a fresh half) and an unturned move
    // after turned ones starts from the fractions they left.
    void offsetMove(Coord x, Coord y) {
        Coord dx = 0, dy = 0;  // 1/256 pixel
        if (pen.angle == 0) {
            dx = x * pen.scale * 64;
            dy = y * pen.scale * 64;
        } else {
            constexpr double aspect = 187.0 / 256.0;
            // The turn changes seldom between moves; its cosine and sine are kept for it.
            if (turn.angle != pen.angle) {
                turn.angle = pen.angle;
                switch (((pen.angle % 360) + 360) % 360) {
                    case 0:
                        turn.c = 1;
                        turn.s = 0;
                        break;
                    case 90:
                        turn.c = 0;
                        turn.s = 1;
                        break;
                    case 180:
                        turn.c = -1;
                        turn.s = 0;
                        break;
                    case 270:
                        turn.c = 0;
                        turn.s = -1;
                        break;
                    default: {
                        const double radians = pen.angle * (3.14159265358979323846 / 180.0);
                        turn.c = std::cos(radians);
                        turn.s = std::sin(radians);
                    }
                }
            }
            const double c = turn.c, s = turn.s;
            const double xs = static_cast<double>(x) * pen.scale / 4.0;
            const double ys = static_cast<double>(y) * pen.scale / 4.0;
            dx = roundHalfAway((xs * c + ys * s / aspect) * 256.0);
            dy = roundHalfAway((ys * c - xs * s * aspect) * 256.0);
        }
        const Coord totalX = pen.fractionX + dx, totalY = pen.fractionY + dy;
        const Coord stepX = floorDiv256(totalX), stepY = floorDiv256(totalY);
        finishMove(x_ + stepX, y_ + stepY, static_cast<int>(totalX - stepX * 256),
                   static_cast<int>(totalY - stepY * 256));
    }

    // Draws to (x, y) unless blank, and moves there unless the return prefix keeps the pen
    // (with its fractions) where it was. Both prefixes are spent by the move.
    void finishMove(Coord x, Coord y, int fractionX, int fractionY) {
        x = clampFar(x);
        y = clampFar(y);
        if (!blank_) drawPenLine(x_, y_, x, y);
        if (stay_) {
            movePen(display_, x_, y_);
        } else {
            x_ = x;
            y_ = y;
            pen.fractionX = fractionX;
            pen.fractionY = fractionY;
            movePen(display_, x_, y_);
        }
        blank_ = false;
        stay_ = false;
    }

    Display& display_;
    std::string_view text_;
    std::span<const ShapeSegment> segments_;
    Parser parser_;
    bool useDecoded_ = false;
    bool readNextLive_ = false;
    std::size_t segment_ = 0;
    Coord x_, y_;
    bool blank_ = false, stay_ = false;
    const ShapeSegment* costSegment_ = nullptr;
    bool workCounted_ = false;
    std::uint64_t workStart_ = 0;
};

}  // namespace

void drawShape(std::string_view commands, std::span<const ShapeSegment> segments) {
    Interpreter(commands, segments).run();
}

namespace {

// What a drawing starts from and leaves besides pixels.
struct PenState {
    ShapePen pen;
    int lastX = 0, lastY = 0, penColour = 0;
    bool operator==(const PenState&) const = default;
};

PenState currentPenState() {
    const Display& d = mutableDisplay();
    return {pen, d.lastX, d.lastY, d.penColour};
}

struct KeptDrawing {
    std::string commands;
    std::vector<std::size_t> begins;  // of the segments
    PenState before, after;
    bool stored = false;                      // the rows below belong to the drawing
    RowsDrawn rows;                           // touched or looked at
    RowsDrawn written;                        // touched
    std::vector<std::uint8_t> input, output;  // those rows before and after it
    std::uint64_t work = 0;
};
KeptDrawing kept;

bool sameText(std::string_view commands, std::span<const ShapeSegment> segments) {
    if (commands != kept.commands || segments.size() != kept.begins.size()) return false;
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (segments[i].begin != kept.begins[i]) return false;
    return true;
}

std::uint8_t* rowsOf(PagePixels& pixels, const RowsDrawn& rows) {
    return pixels.data() + static_cast<std::size_t>(rows.top) * kScreenWidth;
}
std::size_t bytesOf(const RowsDrawn& rows) {
    return static_cast<std::size_t>(rows.bottom - rows.top + 1) * kScreenWidth;
}

// Draws while noting the rows touched and looked at, and keeps them.
void drawAndKeep(std::string_view commands, std::span<const ShapeSegment> segments) {
    static PagePixels before;
    before = activePagePixels();
    kept.before = currentPenState();
    const std::uint64_t workBefore = drawingWork();
    drawingRecord = DrawingRecord{true, {}, {}};
    try {
        drawShape(commands, segments);
    } catch (...) {
        drawingRecord.on = false;
        throw;
    }
    drawingRecord.on = false;
    kept.written = drawingRecord.written;
    kept.rows = drawingRecord.written;
    kept.rows.add(drawingRecord.read);
    kept.after = currentPenState();
    kept.work = drawingWork() - workBefore;
    kept.input.clear();
    kept.output.clear();
    if (!kept.rows.none()) {
        const std::size_t bytes = bytesOf(kept.rows);
        kept.input.assign(rowsOf(before, kept.rows), rowsOf(before, kept.rows) + bytes);
        kept.output.assign(rowsOf(activePagePixels(), kept.rows),
                           rowsOf(activePagePixels(), kept.rows) + bytes);
    }
    kept.stored = true;
}

}  // namespace

void drawShapeKept(std::string_view commands, std::span<const ShapeSegment> segments) {
    if (workLimit != 0) {
        drawShape(commands, segments);
        return;
    }
    const bool same = sameText(commands, segments);
    if (same && kept.stored && kept.before == currentPenState()) {
        PagePixels& pixels = activePagePixels();
        if (kept.rows.none() ||
            std::memcmp(rowsOf(pixels, kept.rows), kept.input.data(), kept.input.size()) == 0) {
            if (!kept.rows.none())
                std::memcpy(rowsOf(pixels, kept.rows), kept.output.data(), kept.output.size());
            if (!kept.written.none()) noteRowsDrawn(kept.written.top, kept.written.bottom);
            Display& d = mutableDisplay();
            pen = kept.after.pen;
            d.lastX = kept.after.lastX;
            d.lastY = kept.after.lastY;
            d.penColour = kept.after.penColour;
            addDrawingWork(kept.work);
            ++d.generation;
            return;
        }
    }
    if (same) {
        // The second time running: worth keeping.
        kept.stored = false;
        drawAndKeep(commands, segments);
        return;
    }
    kept.commands.assign(commands);
    kept.begins.clear();
    for (const ShapeSegment& segment : segments) kept.begins.push_back(segment.begin);
    kept.stored = false;
    drawShape(commands, segments);
}

void resetShapePen() { pen = ShapePen{}; }

void setShapeWorkLimit(std::uint64_t limit) { workLimit = limit; }

std::uint64_t shapeWorkLimit() { return workLimit; }

void drawUnseen(const std::function<void()>& draw) {
    const Display saved = mutableDisplay();
    const ShapePen savedPen = pen;
    const TurnCache savedTurn = turn;
    const auto restore = [&] {
        mutableDisplay() = saved;
        pen = savedPen;
        turn = savedTurn;
    };
    try {
        draw();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void forgetDecodedShapes() {
    decodeCache = DecodeCache{};
    kept = KeptDrawing{};
}

}  // namespace platform
