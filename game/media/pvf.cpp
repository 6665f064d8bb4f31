/*
 * Reads a whole vertex animation into memory and keeps up to four of them in fixed slots. LoadPVF
 * checks the header and the counts against the file size before it allocates frames. FindOrLoad
 * returns pointers into the database's own array, so they last as long as the database and callers
 * with the same file share one model.
 */
#include "game/media/pvf.h"

#include <cstring>

#include "game/log.h"
#include "platform/lstream.h"

namespace {

constexpr char kMagic[6] = {'A', 'D', 'P', 'V', 'F', '\0'};
// 6 marker bytes plus two 4-byte counts, vertices first and then frames.
constexpr long kHeaderSize = 14;
static_assert(sizeof(Vec3) == 12, "frames are read straight into positions");

// Assembles the value byte by byte, so the result does not depend on the machine's byte order.
std::int32_t ReadInt32(lstream& in) {
  unsigned char b[4] = {};
  in.Read(b, 4);
  return std::int32_t(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                      std::uint32_t(b[3]) << 24);
}

// The stream's length, leaving it at the start.
long StreamSize(lstream& in) {
  in.Seek(0, 2);
  long size = in.Tell();
  in.Seek(0, 0);
  return size;
}

}  // namespace

const Vec3* PvfModel::Frame(int i) const {
  // While a file is being loaded frameCount is still 0, so no half-read frame can be fetched.
  if (i < 0 || i >= frameCount || std::size_t(i) >= frames.size()) return nullptr;
  return frames[std::size_t(i)].data();
}

void PvfModel::Clear() {
  fileName[0] = '\0';
  frameCount = 0;
  vertexCount = 0;
  frames.clear();
}

int LoadPVF(PvfModel* model, const char* fileName, Log* log) {
  if (!model || !fileName) return 0;
  // Emptied first, so each early return below leaves an empty model.
  model->Clear();
  lstream in(fileName, lstream::kReadRaw);
  if (in.Fail() || !in.IsOpen()) return 0;
  long size = StreamSize(in);
  char magic[6] = {};
  in.Read(magic, sizeof magic);
  if (size < kHeaderSize || std::memcmp(magic, kMagic, sizeof magic) != 0) return 0;
  if (log) log->Printf("LoadPVF: %s, is %s", fileName, magic);

  std::int32_t vertices = ReadInt32(in);
  std::int32_t frameCount = ReadInt32(in);
  if (log) log->Printf("LoadPVF: file has %d frames with %d verts", frameCount, vertices);
  // Both counts must be positive and the frames must all lie within the file.
  if (vertices <= 0 || frameCount <= 0) return 0;
  // Each frame is a 4-byte index plus 12 bytes per vertex, in 64 bits so that a huge vertex count
  // cannot overflow. With 100 vertices a frame takes 1204 bytes, and a file of 2422 bytes holds
  // (2422 - 14) / 1204 = 2 frames.
  const long long frameBytes = 4 + 12LL * vertices;
  if (frameCount > (size - kHeaderSize) / frameBytes) return 0;

  model->frames.resize(std::size_t(frameCount));
  for (std::int32_t i = 0; i < frameCount; ++i) {
    // The stored index must equal the position in the file, counted from 0.
    if (ReadInt32(in) != i) {
      if (log) log->Printf("LoadPVF: frame %d failed..", i);
      model->Clear();
      return 0;
    }
    std::vector<Vec3>& frame = model->frames[std::size_t(i)];
    frame.assign(std::size_t(vertices), Vec3(0.0f, 0.0f, 0.0f));
    in.Read(frame.data(), frame.size() * sizeof(Vec3));  // x, y, z floats, little-endian
  }
  model->frameCount = frameCount;
  model->vertexCount = vertices;
  if (log) log->Printf("LoadPVF: File Loaded successfully");
  in.Close();
  // strncpy writes no terminator when it cuts a long name, hence the next line.
  std::strncpy(model->fileName, fileName, kPvfNameSize - 1);
  model->fileName[kPvfNameSize - 1] = '\0';
  return 1;
}

PvfModel* PvfDatabase::FindOrLoad(const char* fileName, Log* log) {
  if (!fileName) fileName = "";
  if (log) log->Printf("Filename: %s", fileName);
  for (int i = 0; i < count_; ++i) {
    if (log) log->Printf("Looking for Match: %d", i);
    // The second test keeps slots of failed loads, whose name is empty, from matching an empty
    // request.
    if (std::strcmp(slots_[i].fileName, fileName) == 0 && slots_[i].fileName[0] != '\0') {
      if (log) log->Printf("Found Match: %d", i);
      return &slots_[i];
    }
    if (log) log->Printf("No Match Found: %d", i);
  }
  if (log) log->Printf("Nothing Found in Database");
  if (count_ >= kPvfSlots) {
    if (log) log->Printf("Database Full");
    return &slots_[kPvfSlots - 1];
  }
  if (log) log->Printf("Adding");
  PvfModel* slot = &slots_[count_++];
  // The result is not passed on: after a failed load the caller gets an empty model, whose Frame
  // returns null.
  LoadPVF(slot, fileName, log);
  return slot;
}
