#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// What the fuzz targets share: folders of their own for the data root and the settings
// (never the user's), and the input written to a file for the readers that take a name.
namespace FuzzSupport {

// Points PALVANE_ROOT and XDG_CONFIG_HOME into a fresh temporary folder. Call once, from
// LLVMFuzzerInitialize.
void Install();

// The temporary folder, ending with '/'.
QString Folder();

// Replaces the file with the input bytes, making its folder first.
void WriteInput(const QString& fileName, const uint8_t* data, size_t size);

} // namespace FuzzSupport
