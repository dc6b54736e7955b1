/*
 * Defines the two errors the reader raises and the guard that bounds nesting. Each DepthGuard adds
 * one level when built and removes it when destroyed, so a throw still unwinds the count. A level
 * past kMaxNestingDepth raises the invalid-stream error at once.
 */
#pragma once
// Nesting guard shared by the reader's files.
#include "reader.h"

namespace persistence {

[[noreturn]] inline void RaiseInvalidStream() {
  throw rtl::EInvalidImage(QString::fromUtf8(rtl::msg::InvalidStream));
}

[[noreturn]] inline void RaiseInvalidValue() {
  throw rtl::EReadError(QString::fromUtf8(rtl::msg::InvalidPropertyValue));
}

class TStreamReader::DepthGuard {
 public:
  explicit DepthGuard(TStreamReader& reader) : FReader(reader) {
    if (++FReader.FDepth > kMaxNestingDepth) {
      // The level is taken back before the throw, because the destructor of a guard whose
      // constructor throws never runs.
      --FReader.FDepth;
      RaiseInvalidStream();
    }
  }
  ~DepthGuard() { --FReader.FDepth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  TStreamReader& FReader;
};

}  // namespace persistence
