// Collections: TCollection keeps items in order; TSortedCollection keeps them
// sorted by Compare, finds them by binary search and (unless Duplicates) keeps
// only the first of equal items; TStringCollection sorts texts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

template <class T>
class TCollection {
 public:
  virtual ~TCollection() = default;

  int Count() const { return static_cast<int>(items_.size()); }
  T& At(int index) { return items_.at(static_cast<std::size_t>(index)); }
  const T& At(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  virtual void Insert(T item) { items_.push_back(std::move(item)); }
  void AtInsert(int index, T item) { items_.insert(items_.begin() + index, std::move(item)); }
  void AtDelete(int index) { items_.erase(items_.begin() + index); }
  void FreeAll() { items_.clear(); }
  void ForEach(const std::function<void(T&)>& action) {
    for (T& item : items_) action(item);
  }
  void ForEach(const std::function<void(const T&)>& action) const {
    for (const T& item : items_) action(item);
  }
  // Room for at least count items, so that inserting up to that many cannot
  // fail for want of memory. The room grows by half again at the least:
  // reserving one more before each insertion must not move every item each time.
  void Reserve(int count) {
    const auto wanted = static_cast<std::size_t>(count);
    if (wanted > items_.capacity())
      items_.reserve(std::max(wanted, items_.capacity() + items_.capacity() / 2));
  }

 protected:
  std::vector<T> items_;
};

template <class T>
class TSortedCollection : public TCollection<T> {
 public:
  // Negative, zero or positive as a sorts before, with or after b.
  virtual int Compare(const T& a, const T& b) const = 0;

  // True when an equal item exists; index is its place, or where key would go.
  bool Search(const T& key, int& index) const {
    int lo = 0;
    int hi = this->Count() - 1;
    bool found = false;
    while (lo <= hi) {
      int mid = lo + (hi - lo) / 2;
      int c = Compare(this->items_[static_cast<std::size_t>(mid)], key);
      if (c < 0) {
        lo = mid + 1;
      } else {
        hi = mid - 1;
        if (c == 0) {
          found = true;
          if (!Duplicates) lo = mid;
        }
      }
    }
    index = lo;
    return found;
  }

  // Inserts at the sorted place; an item equal to one held is dropped unless Duplicates.
  void Insert(T item) override {
    int index = 0;
    if (!Search(item, index) || Duplicates) this->AtInsert(index, std::move(item));
  }

  int IndexOf(const T& item) const {
    int index = 0;
    return Search(item, index) ? index : -1;
  }

  bool Duplicates = false;
};

class TStringCollection : public TSortedCollection<std::string> {
 public:
  int Compare(const std::string& a, const std::string& b) const override {
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  }
};
