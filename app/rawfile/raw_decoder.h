#pragma once
// ReadRawFile: one raw logger file into its SetupParameters and RawTimeBase, with the
// problems met on the way and the corrections applied. The decoder knows no window: it
// returns one value, and PresentRawFile (setup_panel.h) decides how the windows show it.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rawfile/setup_parameters.h"
#include "shell/program_settings.h"

namespace kovu3 {

// Corrections of the additional-information file that changed what the file says.
struct AppliedCorrections {
    bool setupDate = false;    // Tarih0 replaced the setup date and time
    bool firstRecord = false;  // Tarih1 replaced the first record
    bool dayCount = false;     // Ngun replaced the day count
};

struct RawFileResult {
    std::string fileName;
    SetupParameters setup;
    RawTimeBase timeBase;
    // Empty when nothing stops the file's use, else the text of the last such problem:
    // "Version Hatasi", "İlk verinin zamanı ve tarihi belirsiz.", "Dosyada Sadece SETUP
    // PAR. var", "Parametre Sayısı Hatalı", "Hatali Dosya Adi", "Kayıt Aralığı Hatalı", or
    // one of the texts of a missing, unreadable or truncated file (raw_problems.h). A version
    // error and an unknown first record are told by this text alone.
    std::string errorText;
    std::vector<std::string> ListOnemliHatalar;  // important problems, shown to everyone
    std::vector<std::string> Listhata;           // problems shown in programmer mode
    // Every problem again with the file and, where it helps, the byte position.
    std::vector<std::string> problemDetails;
    AppliedCorrections corrected;
    // The version is VER4 in any case and the header is whole: the counts were read.
    bool headerRead = false;
    size_t fileLength = 0;
    // The file's bytes (ReadRawFile only), for walking the readings without reading again.
    std::shared_ptr<const std::string> image;

    const std::vector<std::string>& ListSonTarih() const { return setup.LastRecordStamps; }
    const std::vector<std::string>& ListRing() const { return setup.RingStamps; }
};

// The per-file corrections kept beside a raw file.
struct RawFileCorrections {
    std::string Tarih0, Tarih1, Ngun, ExtremDuzelt;  // additional-information keys
    long specialShift = 0;                           // record intervals from OzelDosyalar.txt
};
RawFileCorrections ReadRawFileCorrections(std::string_view fileName,
                                          const std::filesystem::path& dataFolder);

// Decodes `fileName` (a name in settings.DataDirectory) with its corrections. Uses the
// settings' calendar and date separator, language texts and extremes policy.
RawFileResult ReadRawFile(std::string_view fileName, const ProgramSettings& settings);

// The same for a file image already in memory (result.image stays empty).
RawFileResult DecodeRawImage(std::string_view fileName, std::string_view image,
                             const RawFileCorrections& corrections,
                             const ProgramSettings& settings);

// A level of the file's data area: six characters -> six digits of whole centimetres.
std::string DecodeLevel(std::string_view six, const SetupParameters& setup);

}  // namespace kovu3
