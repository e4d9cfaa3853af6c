#pragma once

namespace emecalc {

// How the sixteen PC colours reach the terminal.
enum class ColourMode {
  Sixteen,  // 16 foregrounds and 8 backgrounds
  Eight,    // 8 colours; the bright foregrounds are bold
  None,     // monochrome: blinking cells in reverse video
};

}  // namespace emecalc
