/*
 * Hides short texts by turning each CP1254 byte, shifted by a key, into a pair of characters, and
 * reverses that. ScrambleWithKey writes the key first and then each shifted byte, and the group
 * counter raises every pair's first character. Unscramble reads the key from the first pair and
 * subtracts it from the rest.
 */
#include "shell/scramble.h"

#include <chrono>
#include <random>

#include "shell/file_io.h"
#include "shell/text_codec.h"

namespace kovu3 {

std::string Scramble(std::string_view text) {
    std::mt19937 generator(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // A fresh clock-seeded key per call, so the same text scrambles differently each time.
    std::uniform_int_distribution<int> keys(1, 254);
    return ScrambleWithKey(text, keys(generator));
}

std::string ScrambleWithKey(std::string_view text, int key) {
    std::string codes = Utf8ToCp1254(text);
    std::string out;
    int group = 1;
    auto emit = [&out, &group](int value) {
        int second = 65 + value % 25;
        // Example with key 30 in group 1: second is 65+5=70 and first is 70+1+1=72; Unscramble's
        // 25*(72-70-1)+(70-65) gives back 30.
        int first = second + group + value / 25;
        out += static_cast<char>(first);
        out += static_cast<char>(second);
        ++group;
    };
    emit(key);
    for (unsigned char c : codes) emit(c + key);
    return Cp1254ToUtf8(out);
}

std::string Unscramble(std::string_view text) {
    if (TrimBlanks(text).empty()) return {};
    std::string bytes = Utf8ToCp1254(text);
    std::string out;
    int key = 0;
    for (size_t i = 0, group = 1; i + 1 < bytes.size(); i += 2, ++group) {
        int first = static_cast<unsigned char>(bytes[i]);
        int second = static_cast<unsigned char>(bytes[i + 1]);
        int value = 25 * (first - second - static_cast<int>(group)) + (second - 65);
        if (group == 1) {
            key = value;
            continue;
        }
        int code = value - key;
        // Values outside a byte are dropped, and an odd trailing byte is ignored by the loop
        // condition.
        if (code >= 0 && code <= 255) out += static_cast<char>(code);
    }
    return Cp1254ToUtf8(out);
}

}  // namespace kovu3
