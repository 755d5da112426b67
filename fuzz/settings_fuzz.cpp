// The settings file: every window's reader, the file written from what was
// read, read again: no warning, and the same file.
#include "core/settings.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Session a;
  fuzz::WriteBytes(a.st.InWorkingDirectory(vexal::kSettingsFileName),
                   std::string_view(reinterpret_cast<const char*>(data), size));
  vexal::WindowSettings read;
  vexal::ReadAllSettingsAtStart(a.st, read);
  fuzz::Check(a.platform.shown <= 1);  // at most one warning about damaged lines
  const std::string first = vexal::SettingsFileText(a.st, read);
  fuzz::Check(vexal::WriteSettingsFile(a.st, a.st.InWorkingDirectory(vexal::kSettingsFileName), read));

  fuzz::Session b;
  vexal::WindowSettings again;
  vexal::ReadAllSettingsAtStart(b.st, again);
  fuzz::Check(b.platform.shown == 0);
  // (Places that the file did not give are written with the windows' own and
  // read back as given: the settings compare through their file.)
  fuzz::Check(vexal::SettingsFileText(b.st, again) == first);
  return 0;
}
