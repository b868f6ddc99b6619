#pragma once
// Puts this folder's popups into their layers (PopupRegistry) and the keyboard's reading of the
// "UI" actions onto the top layer. GameBoot calls it once; later calls do nothing
// (until the registry is cleared, as tests do).
namespace kuvo {

void RegisterPopups();

}  // namespace kuvo
