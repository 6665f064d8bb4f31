/*
 * Follows vertex animation from file to mesh. Encoded files are loaded into a PvfModel, directly
 * or through PvfDatabase, which keeps loaded models in a fixed number of slots. An AnimationQueue
 * then holds frame numbers of such a model, and each Step writes a blend of the queued frames into
 * a mesh and moves on in time. Test frames encode their own frame and vertex number in the
 * coordinates, so any position tells where it came from.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/mesh.h"
#include "engine/scene/mesh_node.h"
#include "game/media/animation_queue.h"
#include "game/log.h"
#include "game/media/pvf.h"
#include "tests/support/scratch_dir.h"
#include "tools/writers/level_files_writer.h"

namespace {

using writers::Point3;

// Frames of `vertices` vertices; vertex v of frame f sits at (10 f, v, -f).
std::vector<std::vector<Point3>> Frames(int count, int vertices) {
  std::vector<std::vector<Point3>> frames(static_cast<std::size_t>(count));
  for (int f = 0; f < count; ++f)
    for (int v = 0; v < vertices; ++v) frames[std::size_t(f)].push_back({10.0f * f, float(v), -float(f)});
  return frames;
}

std::string WritePvf(const ScratchDir& dir, const std::string& name, const writers::Bytes& bytes) {
  dir.Write(name, bytes.data(), bytes.size());
  return dir.File(name);
}

// Copies bytes because a header offset such as 6 is not aligned for an int. The caller must keep
// the four bytes inside the buffer.
void PutInt(writers::Bytes& bytes, std::size_t at, std::int32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

TEST(Pvf, LoadsEveryFrame) {
  ScratchDir dir;
  std::string path = WritePvf(dir, "model.pvf", writers::EncodePvf(Frames(3, 4)));
  PvfModel model;
  ASSERT_EQ(LoadPVF(&model, path.c_str(), nullptr), 1);
  EXPECT_EQ(model.frameCount, 3);
  EXPECT_EQ(model.vertexCount, 4);
  EXPECT_STREQ(model.fileName, path.c_str());
  EXPECT_EQ(model.Frame(2)[3].x, 20.0f);
  EXPECT_EQ(model.Frame(2)[3].y, 3.0f);
  // Frame numbers outside 0 to frameCount - 1 give null rather than a stray pointer.
  EXPECT_EQ(model.Frame(3), nullptr);
  EXPECT_EQ(model.Frame(-1), nullptr);
}

TEST(Pvf, DamagedFilesFailAndLeaveTheModelEmpty) {
  const writers::Bytes good = writers::EncodePvf(Frames(3, 4));
  // Each case breaks one part of a sound file: a six-byte marker ending in zero, the vertex count
  // at 6, the frame count at 10, then the frames from 14. A frame is a four-byte index plus 12
  // bytes per vertex, 4 + 48 = 52 here, so 14 + 2 * 52 = 118 is the index of the third frame. The
  // huge counts would overflow a 32-bit size calculation.
  struct Case {
    const char* what;
    void (*damage)(writers::Bytes&);
  } cases[] = {
      {"marker", [](writers::Bytes& b) { b[0] = 'X'; }},
      {"marker without its zero", [](writers::Bytes& b) { b[5] = 'Z'; }},
      {"zero vertices", [](writers::Bytes& b) { PutInt(b, 6, 0); }},
      {"negative vertices", [](writers::Bytes& b) { PutInt(b, 6, -4); }},
      {"zero frames", [](writers::Bytes& b) { PutInt(b, 10, 0); }},
      {"more frames than held", [](writers::Bytes& b) { PutInt(b, 10, 4); }},
      {"huge counts", [](writers::Bytes& b) { PutInt(b, 6, 0x7FFFFFFF), PutInt(b, 10, 0x7FFFFFFF); }},
      {"cut short", [](writers::Bytes& b) { b.resize(b.size() - 1); }},
      {"frame out of order", [](writers::Bytes& b) { PutInt(b, 14 + 2 * (4 + 48), 7); }},
      {"header only", [](writers::Bytes& b) { b.resize(10); }},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    // A fresh copy for each case, so that damage does not add up.
    writers::Bytes bytes = good;
    c.damage(bytes);
    std::string path = WritePvf(dir, "bad.pvf", bytes);
    PvfModel model;
    EXPECT_EQ(LoadPVF(&model, path.c_str(), nullptr), 0) << c.what;
    EXPECT_EQ(model.frameCount, 0) << c.what;
    EXPECT_TRUE(model.frames.empty()) << c.what;
    EXPECT_STREQ(model.fileName, "") << c.what;
  }
  PvfModel model;
  EXPECT_EQ(LoadPVF(&model, dir.File("missing.pvf").c_str(), nullptr), 0);
}

TEST(Pvf, LoadLogsItsProgressWhenLoggingIsOn) {
  ScratchDir dir;
  std::string path = WritePvf(dir, "model.pvf", writers::EncodePvf(Frames(2, 1)));
  {
    // The inner scope destroys the log before its file is read.
    Log log(dir.File("pvf.log").c_str());
    log.SetEnabled(1);
    PvfModel model;
    LoadPVF(&model, path.c_str(), &log);
  }
  std::vector<unsigned char> bytes = dir.Read("pvf.log");
  std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("] - LoadPVF: " + path + ", is ADPVF\n"), std::string::npos);
  EXPECT_NE(text.find("] - LoadPVF: file has 2 frames with 1 verts\n"), std::string::npos);
  EXPECT_NE(text.find("] - LoadPVF: File Loaded successfully\n"), std::string::npos);
}

TEST(PvfDatabase, LoadsEachNameOnceAndReturnsTheLastSlotWhenFull) {
  ScratchDir dir;
  std::vector<std::string> paths;
  for (int i = 0; i < 5; ++i) {
    std::string name = "m0.pvf";
    name[1] = char('0' + i);
    // File i holds i + 1 frames, so the frame count tells which file a slot was loaded from.
    paths.push_back(WritePvf(dir, name, writers::EncodePvf(Frames(i + 1, 2))));
  }
  PvfDatabase db;
  PvfModel* first = db.FindOrLoad(paths[0].c_str(), nullptr);
  EXPECT_EQ(db.FindOrLoad(paths[0].c_str(), nullptr), first);
  EXPECT_EQ(db.UsedSlots(), 1);
  PvfModel* fourth = nullptr;
  for (int i = 1; i < 4; ++i) fourth = db.FindOrLoad(paths[std::size_t(i)].c_str(), nullptr);
  EXPECT_EQ(fourth->frameCount, 4);
  // With all four slots taken, a new name gets the fourth model back, still with 4 frames instead
  // of the 5 in the requested file. Callers receive a usable pointer but the wrong animation.
  EXPECT_EQ(db.FindOrLoad(paths[4].c_str(), nullptr), fourth);  // full: the fourth slot, as it is
  EXPECT_EQ(fourth->frameCount, 4);
  EXPECT_EQ(db.UsedSlots(), 4);
}

// A failed load is not remembered under its name, yet it uses up a slot, so repeated requests for
// a missing file fill the database.
TEST(PvfDatabase, AFailedLoadIsTriedAgainInTheNextSlot) {
  ScratchDir dir;
  PvfDatabase db;
  std::string missing = dir.File("missing.pvf");
  PvfModel* a = db.FindOrLoad(missing.c_str(), nullptr);
  PvfModel* b = db.FindOrLoad(missing.c_str(), nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(b->frameCount, 0);
  EXPECT_EQ(db.UsedSlots(), 2);
}

// Gives each test a loaded model of 32 frames and a mesh with the same three vertices per frame.
// If loading fails, the ASSERT in SetUp keeps the test body from running.
class AnimationQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string path = WritePvf(dir_, "anim.pvf", writers::EncodePvf(Frames(32, 3)));
    ASSERT_EQ(LoadPVF(&model_, path.c_str(), nullptr), 1);
  }
  ScratchDir dir_;
  PvfModel model_;
  Mesh mesh_{3, 1};
};

// A step first writes the pose for the current time and then advances. At 0.25 per step the fourth
// step brings the time to a whole frame and drops frame 0, so the fifth shows frame 1 at x = 10.
// One of 32 frames is gone afterwards.
TEST_F(AnimationQueueTest, LinearStepsBlendAndDropFrames) {
  AnimationQueue queue;
  queue.PushRange(0, 31);
  const float expected[] = {0.0f, 2.5f, 5.0f, 7.5f, 10.0f};  // x of vertex 0 (10 x frame)
  for (int step = 0; step < 5; ++step) {
    EXPECT_TRUE(queue.Step(&mesh_, &model_, 0.25f, AnimationQueue::Linear, nullptr));
    EXPECT_FLOAT_EQ(mesh_.vertices[0].position.x, expected[step]) << step;
    EXPECT_FLOAT_EQ(mesh_.vertices[2].position.y, 2.0f);
    EXPECT_EQ(queue.FrameAt(0), step < 3 ? 0 : 1) << step;
  }
  EXPECT_EQ(queue.Count(), 31);
  EXPECT_FLOAT_EQ(mesh_.boundsMax.y, 2.0f);  // bounds follow the new positions
}

TEST_F(AnimationQueueTest, NodeBoundsFollowTheMesh) {
  MeshNode node(3, 1);
  AnimationQueue queue;
  queue.PushRange(2, 5);
  EXPECT_TRUE(queue.Step(&node, &model_, 0.5f, AnimationQueue::Linear, nullptr));
  EXPECT_FLOAT_EQ(node.mesh->vertices[0].position.x, 20.0f);
  EXPECT_FLOAT_EQ(node.boundsMax.x, 20.0f);  // the node's own box, not only the mesh's
  EXPECT_FLOAT_EQ(node.boundsMin.z, -2.0f);
  // The cast picks the MeshNode overload, since a bare nullptr would fit Mesh* too.
  EXPECT_FALSE(queue.Step(static_cast<MeshNode*>(nullptr), &model_, 0.5f, AnimationQueue::Linear, nullptr));
}

// Three frames are queued. The first half step leaves all three and returns true; the second
// completes a frame, leaves two and returns false, which tells the caller to queue more.
TEST_F(AnimationQueueTest, StepReportsWhenTheQueueRunsLow) {
  AnimationQueue queue;
  queue.PushRange(4, 6);
  EXPECT_TRUE(queue.Step(&mesh_, &model_, 0.5f, AnimationQueue::Linear, nullptr));
  EXPECT_FALSE(queue.Step(&mesh_, &model_, 0.5f, AnimationQueue::Linear, nullptr));  // 2 left
  EXPECT_EQ(queue.Count(), 2);
  queue.Push(9);
  queue.TrimToTwo();
  EXPECT_EQ(queue.Count(), 2);
  queue.Clear(0);
  EXPECT_FALSE(queue.Step(&mesh_, &model_, 0.5f, AnimationQueue::Linear, nullptr));
}

TEST_F(AnimationQueueTest, SplinePassesThroughItsInnerFrames) {
  Vec3 p0(0, 0, 0), p1(1, 2, 3), p2(5, 5, 5), p3(9, 0, 1);
  // With its first three arguments all 0 the curve gives p1, and with all 1 it gives p2; p0 and p3
  // only shape the path between them.
  Vec3 at0 = CatmullRom(0, 0, 0, p0, p1, p2, p3);
  Vec3 at1 = CatmullRom(1, 1, 1, p0, p1, p2, p3);
  EXPECT_FLOAT_EQ(at0.y, 2.0f);
  EXPECT_FLOAT_EQ(at1.x, 5.0f);
  EXPECT_FLOAT_EQ(at1.z, 5.0f);

  AnimationQueue queue;
  queue.PushRange(0, 7);
  // The spline needs a frame on either side, so motion runs between the second and third queued
  // frames and starts at frame 1. Halfway, x is (-0 + 9 * 10 + 9 * 20 - 30) / 16 = 15.
  queue.Step(&mesh_, &model_, 0.5f, AnimationQueue::Spline, nullptr);  // t = 0: frame 1
  EXPECT_FLOAT_EQ(mesh_.vertices[0].position.x, 10.0f);
  queue.Step(&mesh_, &model_, 0.5f, AnimationQueue::Spline, nullptr);  // evenly spaced: midway
  EXPECT_FLOAT_EQ(mesh_.vertices[0].position.x, 15.0f);
}

TEST_F(AnimationQueueTest, UnusableMeshesAndFramesAreLeftAlone) {
  AnimationQueue queue;
  queue.Push(0);
  queue.Push(40);  // beyond the model: dropped
  queue.Push(-1);
  queue.Push(1);
  Mesh small(2, 1);
  // The mesh has two vertices and the model three. A refused step leaves the queue as it was, so
  // the count below is still 4 with the unusable frame numbers in it.
  EXPECT_FALSE(queue.Step(&small, &model_, 0.25f, AnimationQueue::Linear, nullptr));
  EXPECT_FALSE(queue.Step(static_cast<Mesh*>(nullptr), &model_, 0.25f, AnimationQueue::Linear, nullptr));
  EXPECT_FALSE(queue.Step(&mesh_, nullptr, 0.25f, AnimationQueue::Linear, nullptr));
  EXPECT_EQ(queue.Count(), 4);
  queue.Step(&mesh_, &model_, 0.5f, AnimationQueue::Linear, nullptr);
  // The first step with a usable mesh drops 40 and -1, leaving frames 0 and 1.
  EXPECT_EQ(queue.Count(), 2);
  EXPECT_EQ(queue.FrameAt(1), 1);

  // A single frame is held rather than read past.
  AnimationQueue one;
  one.Push(3);
  // False only reports that the queue is low: the pose of frame 3 is still written, giving x = 30.
  EXPECT_FALSE(one.Step(&mesh_, &model_, 0.25f, AnimationQueue::Spline, nullptr));
  EXPECT_FLOAT_EQ(mesh_.vertices[1].position.x, 30.0f);
}

}  // namespace
