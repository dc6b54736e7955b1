#pragma once
// The benchmark process's own memory figures, from /proc/self (Linux).
#include <QtGlobal>
#include <fstream>
#include <string>

namespace bench {

// A field of /proc/self/status in kB, named with its colon ("VmHWM:"); 0 when absent.
inline qint64 StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    qint64 value = 0;
    if (key == field && status >> value) return value;
    std::getline(status, key);
  }
  return 0;
}

// Lets VmHWM start again from the present resident size.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace bench
