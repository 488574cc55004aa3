/*
 * Gathers a stream's bytes into strings of bounded room. overflow hands single characters to
 * xsputn, which appends them. After a bad_alloc, every write takes 0 bytes, so the ostream goes
 * bad while the text already gathered stays whole.
 */
#include "console/formed_text.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::size_t pieceBytes = std::size_t{4} * 1024;

}  // namespace

void FormedPieces::clear()
{
    pieces.clear();
    failed = false;
}

void FormedPieces::release()
{
    // Swapping with an empty vector frees the vector's capacity, which clear() keeps.
    std::vector<std::string>().swap(pieces);
    failed = false;
}

void FormedPieces::writeTo(std::ostream& out) const
{
    for (const std::string& piece : pieces) out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
}

FormedPieces::int_type FormedPieces::overflow(const int_type c)
{
    // An eof argument is only a flush request, so it is answered as a success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char character = traits_type::to_char_type(c);
    return xsputn(&character, 1) == 1 ? c : traits_type::eof();
}

std::streamsize FormedPieces::xsputn(const char* bytes, const std::streamsize count)
{
    if (failed) return 0;
    try {
        append(std::string_view(bytes, static_cast<std::size_t>(count)));
    } catch (const std::bad_alloc&) {
        failed = true;
        // Fewer bytes than asked for makes the ostream set badbit.
        return 0;
    }
    return count;
}

void FormedPieces::append(std::string_view text)
{
    while (!text.empty()) {
        // A piece is only filled up to its reserved capacity, so it is never reallocated. For
        // example, 5000 bytes fill a 4096-byte piece and start a second one.
        if (pieces.empty() || pieces.back().size() == pieces.back().capacity()) {
            pieces.emplace_back();
            pieces.back().reserve(pieceBytes);
        }
        std::string& last = pieces.back();
        const std::size_t taken = std::min(text.size(), last.capacity() - last.size());
        last.append(text.substr(0, taken));
        text.remove_prefix(taken);
    }
}
