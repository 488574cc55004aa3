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
    void clear();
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
// into one, and written out only once it is complete.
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
    void writeTo(std::ostream& out) const { text.writeTo(out); }

private:
    FormedPieces text;
};
