// Pictures that tests make for themselves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vork::test {

// A 320 x 200 picture in one colour, with a palette in which entry i is
// (i, 255 - i, i / 2) so that every colour index is told apart.
void writeSolidPicture(const std::filesystem::path& path, uint8_t colour);
// 320 x 200 pixels as given, with the same palette.
void writePicture(const std::filesystem::path& path, const std::vector<uint8_t>& pixels);

// The sprite sheet in which every sprite of the atlas is a solid block of
// colour blockColour(sprite); everything else is colour 0.
void writeBlockSheet(const std::filesystem::path& path);
uint8_t blockColour(int spriteIndex);

// The fixture set: the block sheet and every screen in one solid colour of
// its own, so a snapshot tells at a glance which screen is up.
constexpr uint8_t kSplashColour = 40;
constexpr uint8_t kTitleColour = 60;
constexpr uint8_t kInfoAColour = 70;
constexpr uint8_t kInfoBColour = 80;
constexpr uint8_t kRoundOverColour = 90;
void writeFixtureSet(const std::filesystem::path& dataDir);

}  // namespace vork::test
