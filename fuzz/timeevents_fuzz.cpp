// Fuzzing of the time events reader: each input is a time events file. A
// network read is checked, written as events when its time records allow
// it, and read again: the same vertices with the same labels, sound line
// rings, and the same file when written once more (after one more round when
// the first writing warned that the file cannot hold the records).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/timeevents.h"
#include "network_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzcheck::Session s(std::uint64_t{1} << 20);  // few vertices: each input runs fast
  vexal::State& st = s.st;
  if (size > 0) {
    const std::uint8_t b = data[size - 1];
    st.options.SaveUnicode = (b & 1) != 0;
    st.options.EqualLineLabelsCheck = (b & 2) != 0;
    st.options.LineReadThreshold = (b & 4) != 0 ? 1.5 : 0;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool ok = vexal::ReadTimeEventsFromMemory(st, bytes, "fuzz.tim");
  fuzzcheck::CheckAfterRead(st, s.platform, ok);
  if (!ok || !vexal::CheckTimeRecords(st)) return 0;
  const int n = st.CurrentNetwork->dimen;
  const std::string base = "/tmp/vexal-fuzz-" + std::to_string(::getpid()) + "-events";
  const std::string file = base + "1.tim", second = base + "2.tim";
  // Parallel lines hidden and shown in an order that the file cannot hold
  // are named in a warning and read back with other records: then the file
  // written from what was read must be the one that holds, without warning.
  const int shown = s.platform.shown;
  const vexal::net1& read = *st.CurrentNetwork;
  fuzzcheck::Check(vexal::WriteTimeEventsFile(st, file));
  for (int round = s.platform.shown == shown ? 1 : 0; round < 2; ++round) {
    const bool again = vexal::ReadTimeEventsFile(st, file);
    fuzzcheck::Check(again && st.CurrentNetwork->dimen == n);
    fuzzcheck::CheckNetwork(*st.CurrentNetwork);
    // The vertices added by the file ("AV <v> ...") have their labels again.
    if (round == 1) {
      const std::string text = fuzzcheck::ReadBytes(file);
      for (std::size_t at = text.find("\nAV "); at != std::string::npos; at = text.find("\nAV ", at + 1)) {
        const int v = std::atoi(text.c_str() + at + 4);
        fuzzcheck::Check(v >= 1 && v <= n);
        fuzzcheck::Check(st.CurrentNetwork->vd[v].id ==
                         fuzzcheck::LabelAsWritten(read.vd[v].id, st.options.SaveUnicode));
      }
    }
    // Written once more, what was read gives the same file.
    const int before = s.platform.shown;
    fuzzcheck::Check(vexal::CheckTimeRecords(st) && vexal::WriteTimeEventsFile(st, second));
    fuzzcheck::Check(s.platform.shown == before);
    if (round == 0) std::rename(second.c_str(), file.c_str());
  }
  const bool same = fuzzcheck::ReadBytes(file) == fuzzcheck::ReadBytes(second);
  std::remove(file.c_str());
  std::remove(second.c_str());
  fuzzcheck::Check(same);
  return 0;
}
