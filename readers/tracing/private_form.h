// The private form of what the tracing library records: the shape of what
// was read, not its content. Text fields keep their length and their code
// page 936 character widths; digits stay digits, dates stay dates, an
// identity number stays a number that passes its own checks; a card number
// changes every byte that is not zero.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace tracing {

// Placeholders for one library load, drawn afresh each time, so that a
// trace gives no way back to the card.
class Placeholders {
  public:
    explicit Placeholders(std::uint64_t seed) : random_(seed) {}
    // Seeded from the system's random source and the clock.
    static Placeholders fresh();

    // The 16 bytes of VRN_LookupCard: every byte that is not zero becomes
    // another that is not zero.
    void hideLookup(std::uint8_t* buffer16);
    // The identity block (vendor::kIdCardRecordSize bytes): every field,
    // the photo path included, ends at its first zero byte with zeros behind
    // it, and its text is replaced.
    void hideIdentityBlock(std::uint8_t* block);

    // A text of code page 936 with its letters, digits and two-byte
    // characters replaced; blanks and punctuation stay, a run of eight
    // digits becomes a date.
    std::string text(const std::string& cp936);
    // An identity number of 18 (with its check character) or 15 digits
    // becomes another of that form with a valid date of birth; anything
    // else is a text.
    std::string identityNumber(const std::string& number);

  private:
    int digit(int lowest = 0);
    std::string date(std::size_t digits);

    std::mt19937_64 random_;
};

// A whole trace in its private form: every lookup and block line hidden as
// the tracing library hides them, every other line as it is. A buffer line
// that cannot be read is left out, as it might hold anything. A trace
// recorded with personal = keep so becomes one a site may send.
std::string privateTrace(const std::string& traceText, Placeholders& placeholders);

// The check character of an 18-character identity number, from its first
// 17 digits.
char identityCheckCharacter(const std::string& first17);
// An 18-character number with a valid check character and date of birth,
// or a 15-digit one with a valid date.
bool isValidIdentityNumber(const std::string& number);

}  // namespace tracing
