// Groups: focus and Tab order, event routing by phase and position, data
// records over the subviews, modal loops nested in each other.
#include "framework/group.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/desktop.h"
#include "support/headless_fixture.h"

namespace {

// Records every event it gets, under its name, in a shared log.
class TProbe : public TView {
 public:
  // Being selectable, a probe becomes the current view of its group when it is inserted.
  // Broadcasts are added to the default event mask. The log is shared between probes and not
  // owned, so it has to outlive them.
  TProbe(const TRect& r, std::string name, std::vector<std::string>* log, bool clears = false)
      : TView(r), name_(std::move(name)), log_(log), clears_(clears) {
    Options |= ofSelectable;
    EventMask |= evBroadcast;
  }
  void HandleEvent(TEvent& e) override {
    // The base class goes first because it may use up the event itself, for instance a click that
    // merely selects the view. What it clears is not logged, so the log holds just the events that
    // got through to the probe.
    TView::HandleEvent(e);
    if (e.What == evNothing) return;
    log_->push_back(name_);
    // Clearing comes after logging, so a clearing probe still leaves its name behind.
    if (clears_) ClearEvent(e);
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
  bool clears_;
};

// A control with a data record of a fixed size.
class TDataView : public TView {
 public:
  TDataView(std::uint32_t size, char fill) : TView(TRect(0, 0, 1, 1)), data_(size, fill) {}
  std::uint32_t DataSize() override { return static_cast<std::uint32_t>(data_.size()); }
  void GetData(void* rec) override { std::memcpy(rec, data_.data(), data_.size()); }
  // Copies into the existing string without resizing it, so the record keeps the size given to the
  // constructor and the caller must supply at least that many bytes.
  void SetData(const void* rec) override { std::memcpy(data_.data(), rec, data_.size()); }
  std::string data_;
};

using GroupTest = HeadlessAppTest;

TEST_F(GroupTest, InsertingSelectsTheNewViewAndTabWalksInInsertionOrder) {
  std::vector<std::string> log;
  TGroup g(TRect(0, 0, 20, 5));
  auto* a = new TProbe(TRect(0, 0, 5, 1), "a", &log);
  auto* b = new TProbe(TRect(0, 1, 5, 2), "b", &log);
  auto* label = new TView(TRect(0, 2, 5, 3));  // not selectable
  auto* c = new TProbe(TRect(0, 3, 5, 4), "c", &log);
  auto* hidden = new TProbe(TRect(0, 4, 5, 5), "hidden", &log);
  // The casts give the braced list one common element type. The order here is the order Tab
  // follows later.
  for (TView* v : {static_cast<TView*>(a), static_cast<TView*>(b), label, static_cast<TView*>(c),
                   static_cast<TView*>(hidden)})
    g.Insert(v);
  // The last view inserted is the current one, so hiding it forces the group to choose another.
  hidden->Hide();
  EXPECT_EQ(g.Current, c)
      << "hiding the current view moves the selection to the frontmost one left";
  EXPECT_TRUE(c->GetState(sfSelected));

  // The view after c is the hidden one, so the search passes it, reaches the end and starts again
  // at a.
  g.SelectNext(false);  // Tab: wraps to the first
  EXPECT_EQ(g.Current, a);
  EXPECT_FALSE(c->GetState(sfSelected));
  g.SelectNext(false);
  EXPECT_EQ(g.Current, b);
  g.SelectNext(false);
  EXPECT_EQ(g.Current, c) << "skips the label and the hidden view";
  g.SelectNext(true);  // Shift-Tab
  EXPECT_EQ(g.Current, b);
  // Disabled while b is current: going forward from b, the label, c and the hidden view are all
  // passed over before the search wraps to a.
  c->SetState(sfDisabled, true);
  g.SelectNext(false);
  EXPECT_EQ(g.Current, a) << "skips the disabled view";
}

TEST_F(GroupTest, KeysGoThroughPreProcessFocusedAndPostProcessViewsInThatOrder) {
  std::vector<std::string> log;
  TGroup g(TRect(0, 0, 20, 5));
  auto* post = new TProbe(TRect(0, 0, 1, 1), "post", &log);
  // Assigned rather than or-ed, which also drops ofSelectable. With pre and other treated the same
  // way, the focused probe stays current although two views are inserted after it.
  post->Options = ofPostProcess;
  auto* focused = new TProbe(TRect(0, 1, 1, 2), "focused", &log);
  auto* pre = new TProbe(TRect(0, 2, 1, 3), "pre", &log);
  pre->Options = ofPreProcess;
  auto* other = new TProbe(TRect(0, 3, 1, 4), "other", &log);
  other->Options = 0;
  // Inserted as post, focused, pre, so a group that simply walked its subviews in either direction
  // would not produce the expected log.
  for (TView* v : {static_cast<TView*>(post), static_cast<TView*>(focused),
                   static_cast<TView*>(pre), static_cast<TView*>(other)})
    g.Insert(v);
  ASSERT_EQ(g.Current, focused);
  TEvent key = TEvent::Key(kbF2);
  g.HandleEvent(key);
  // The fourth view is missing from the log: it has no phase option and is not current, so a key
  // passes it by.
  EXPECT_EQ(log, (std::vector<std::string>{"pre", "focused", "post"}));

  // Without emptying the log, the three names from the key would be counted with the four from the
  // broadcast.
  log.clear();
  TEvent broadcast = TEvent::Broadcast(1000, 0);
  g.HandleEvent(broadcast);
  EXPECT_EQ(log.size(), 4u) << "a broadcast reaches every subview";
}

TEST_F(GroupTest, TheMouseGoesToTheFrontmostViewUnderThePointer) {
  std::vector<std::string> log;
  TGroup g(TRect(0, 0, 20, 5));
  g.SetState(sfSelected, true);  // as a selected window is
  auto* back = new TProbe(TRect(0, 0, 10, 5), "back", &log);
  auto* front = new TProbe(TRect(5, 0, 15, 5), "front", &log);
  back->Options |= ofFirstClick;  // the click that selects is also delivered
  front->Options |= ofFirstClick;
  g.Insert(back);
  g.Insert(front);
  // Column 2 lies in back alone. The front view was inserted last and is current, so this click
  // has to move the selection.
  TEvent down = TEvent::MouseAt(evMouseDown, {2, 1});
  g.HandleEvent(down);
  EXPECT_EQ(g.Current, back) << "a click selects the view under it";
  // Column 7 is inside both views and goes to front, 12 is inside front alone, and 17 is past
  // both, so it adds nothing to the log.
  for (int x : {7, 12, 17}) {
    // A new event is built for each column, since handling one may clear it.
    down = TEvent::MouseAt(evMouseDown, {x, 1});
    g.HandleEvent(down);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"back", "front", "front"}));
  EXPECT_EQ(g.Current, front);
}

TEST_F(GroupTest, DataRecordsAreLaidOutInInsertionOrder) {
  TGroup g(TRect(0, 0, 20, 5));
  auto* first = new TDataView(3, 'a');
  auto* second = new TDataView(2, 'b');
  g.Insert(first);
  g.Insert(new TView(TRect(0, 0, 1, 1)));  // no data
  g.Insert(second);
  // 3 + 0 + 2 bytes: the plain view between the two adds nothing and leaves no gap.
  ASSERT_EQ(g.DataSize(), 5u);
  // One byte more than the record, zeroed, so that the result can be compared as a C string.
  char record[6] = {};
  g.GetData(record);
  EXPECT_STREQ(record, "aaabb");
  // The first view takes three bytes and the second starts right behind them with the next two.
  g.SetData("xyzuv");
  EXPECT_EQ(first->data_, "xyz");
  EXPECT_EQ(second->data_, "uv");
}

TEST_F(GroupTest, MessageReturnsTheViewThatHandledTheEvent) {
  std::vector<std::string> log;
  TGroup g(TRect(0, 0, 20, 5));
  auto* quiet = new TProbe(TRect(0, 0, 1, 1), "quiet", &log);
  auto* taker = new TProbe(TRect(0, 1, 1, 2), "taker", &log, true);
  g.Insert(quiet);
  g.Insert(taker);
  // Both probes can see the broadcast, but the result names the one that cleared it. A null result
  // means that the event came back unhandled or that there was no receiver.
  EXPECT_EQ(Message(&g, evBroadcast, 1000, nullptr), taker);
  EXPECT_EQ(Message(quiet, evBroadcast, 1000, nullptr), nullptr) << "nobody cleared it";
  EXPECT_EQ(Message(nullptr, evBroadcast, 1000, nullptr), nullptr);
}

TEST_F(GroupTest, DestroyingAGroupDestroysItsSubviews) {
  // Counts living instances through an int owned by the test: up in the constructor, down in the
  // destructor. A leaked subview would leave it above zero, a double deletion below.
  struct TCounted : TView {
    int* alive;
    TCounted(int* a) : TView(TRect(0, 0, 1, 1)), alive(a) { ++*alive; }
    ~TCounted() override { --*alive; }
  };
  int alive = 0;
  auto* g = new TGroup(TRect(0, 0, 5, 5));
  auto* inner = new TGroup(TRect(0, 0, 5, 5));
  g->Insert(new TCounted(&alive));
  g->Insert(inner);
  // This one sits two levels down, so deleting g has to reach through the inner group.
  inner->Insert(new TCounted(&alive));
  ASSERT_EQ(alive, 2);
  delete g;
  EXPECT_EQ(alive, 0);
}

// Ends its modal loop with the command of the key it gets (F2 -> 1002 ...), and
// on F9 runs another of its kind inside its own loop first.
class TModal : public TGroup {
 public:
  // Nested instances share one result list, so it records the order in which the loops end,
  // innermost first.
  TModal(std::vector<std::uint16_t>* results) : TGroup(TRect(0, 0, 10, 5)), results_(results) {}
  void HandleEvent(TEvent& e) override {
    TGroup::HandleEvent(e);
    // The group handles the event before this test, so a key that it used up neither opens nor
    // ends anything.
    if (e.What != evKeyDown) return;
    if (e.KeyDown.KeyCode == kbF9) {
      // The inner group can live on the stack because ExecView returns only after its loop has
      // ended and takes the view out of the desktop again.
      TModal inner(results_);
      // This blocks inside the outer group's event handler while the inner loop reads on from the
      // same key queue. Afterwards the outer loop goes on, since F9 itself does not end it.
      results_->push_back(TProgram::DeskTop->ExecView(&inner));
    } else if (e.KeyDown.KeyCode == kbEsc) {
      EndModal(cmCancel);
    } else {
      // The high byte of the key code numbers the function keys in sequence, so the distance from
      // F1 gives the command: F3 is two past F1, hence 1000 + 2 + 1 = 1003.
      EndModal(static_cast<std::uint16_t>(1000 + (e.KeyDown.KeyCode >> 8) - (kbF1 >> 8) + 1));
    }
    ClearEvent(e);
  }

 private:
  std::vector<std::uint16_t>* results_;
};

TEST_F(GroupTest, ModalLoopsNestAndEachEndsWithItsOwnCommand) {
  std::vector<std::uint16_t> results;
  Screen().PushKey(kbF9);  // outer opens a second one
  Screen().PushKey(kbF9);  // which opens a third
  Screen().PushKey(kbF3);  // ends the third
  Screen().PushKey(kbF4);  // ends the second
  Screen().PushKey(kbF2);  // ends the outer
  TModal outer(&results);
  results.push_back(TProgram::DeskTop->ExecView(&outer));
  // The third loop ends first and its result is stored by the second, the second's by the outer
  // one, and the outer one's by the test itself.
  EXPECT_EQ(results, (std::vector<std::uint16_t>{1003, 1004, 1002}));
  EXPECT_EQ(Screen().RanDryCount(), 0);
  EXPECT_EQ(TGroup::ModalView(), nullptr);
  EXPECT_FALSE(TProgram::DeskTop->Contains(&outer)) << "ExecView takes out what it put in";
}

TEST_F(GroupTest, AModalLoopWhoseInputRunsDryEndsAsEscWould) {
  std::vector<std::uint16_t> results;
  TModal modal(&results);
  // Nothing has been queued, so the loop's first request for input already finds the queue empty.
  EXPECT_EQ(TProgram::DeskTop->ExecView(&modal), cmCancel);
  EXPECT_EQ(Screen().RanDryCount(), 1);

  // A modal group that ignores Esc is ended all the same, with cmCancel.
  TGroup deaf(TRect(0, 0, 10, 5));
  EXPECT_EQ(TProgram::DeskTop->ExecView(&deaf), cmCancel);
  // The count runs on from the first loop: one from there and two more here, since ending a group
  // that ignores Esc takes a second request.
  EXPECT_EQ(Screen().RanDryCount(), 3);
}

}  // namespace
