#pragma once

#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

// Text gathered whole in pieces of a bounded size, so that a long text needs
// no block of its size: memory running out on the way is noted, and nothing
// more is taken.
class FormedPieces final : public std::streambuf {
public:
    bool ranOut() const { return failed; }
    // Forgets the text, keeping the room of the list of pieces.
    void clear();
    // Forgets the text and gives back all its room.
    void release();
    void writeTo(std::ostream& out) const;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;

private:
    void append(std::string_view text);

    std::vector<std::string> pieces;
    bool failed = false;
};

// A stream over text formed whole before it is written: a screen is drawn
// into one, and written out only once it is complete. Made once and used
// again: making a stream costs more than a short screen.
class FormedText final : public std::ostream {
public:
    FormedText() : std::ostream(&text) {}
    FormedText(const FormedText&) = delete;
    FormedText& operator=(const FormedText&) = delete;

    // Whether memory ran out while the text was formed: the text is then cut short.
    bool ranOut() const { return text.ranOut(); }
    // Forgets the text, and that memory ran out, for the text to be formed again.
    void restart()
    {
        text.clear();
        std::ostream::clear();
    }
    // The same, and every byte of room it took goes back.
    void release()
    {
        text.release();
        std::ostream::clear();
    }
    void writeTo(std::ostream& out) const { text.writeTo(out); }

private:
    FormedPieces text;
};
