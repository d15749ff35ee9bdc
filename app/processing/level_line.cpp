#include "processing/level_line.h"

namespace kovu3 {
std::string LineDateTime(std::string_view line) {
    return std::string(LineDate(line)) + " " + std::string(LineHourText(line)) + ":" +
           std::string(LineMinuteText(line));
}

}  // namespace kovu3
