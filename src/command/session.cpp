#include "command/session.h"

bool ScriptRecording = false;

TPakSession& Session() {
  static TPakSession session;
  return session;
}
