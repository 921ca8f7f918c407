// SegmentQueue<T>: a first-in first-out queue in a chain of fixed blocks.
//
// Values never move once they are in: the queue grows by linking a new
// block, not by moving into a bigger array, so a move of T that panics can
// only happen on the way in or out, where it leaves the queue as it was.
// One emptied block is kept for reuse, so a queue that fills and drains in
// turn allocates nothing after its first blocks. Not thread-safe: the
// channel guards it.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

#include "vorx/alloc/alloc/global.hpp"
#include "vorx/core/base/construct.hpp"
#include "vorx/core/base/traits.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"

namespace vorx::sync::mpmc {

template <class T>
class SegmentQueue {
  // About a page of values a block, and never fewer than 16.
  static constexpr usize BLOCK_LEN = sizeof(T) * 16 > 4096 ? 16 : 4096 / sizeof(T);

  struct Block {
    Block* next;
    alignas(T) unsigned char bytes[BLOCK_LEN * sizeof(T)];
    T* slot(usize i) noexcept { return std::launder(reinterpret_cast<T*>(bytes) + i); }
  };

 public:
  SegmentQueue() noexcept = default;
  SegmentQueue(const SegmentQueue&) = delete;
  SegmentQueue& operator=(const SegmentQueue&) = delete;
  ~SegmentQueue() noexcept(core::traits::is_nothrow_destructible<T>) {
    // When a value's destructor panics, the rest are still destroyed and
    // the blocks freed while the panic unwinds.
    struct Rest {
      SegmentQueue* q;
      ~Rest() {
        q->clear();
        q->free_blocks();
      }
    } rest{this};
    clear();
  }

  usize len() const noexcept { return len_; }
  bool is_empty() const noexcept { return len_ == 0; }

  // Adds `value` at the back. A move that panics adds nothing.
  void push(T&& value) {
    if (tail_ == nullptr || tail_index_ == BLOCK_LEN) link_block();
    core::construct_at(tail_->slot(tail_index_), std::move(value));
    ++tail_index_;
    ++len_;
  }

  // Moves the front value into `out` and removes it. A move that panics
  // removes nothing; a destructor of the moved-from value that panics has
  // still removed it.
  void pop_into(Option<T>& out) {
    out.emplace(std::move(*head_->slot(head_index_)));
    pop_front();
  }

  // Removes and destroys the front value.
  void pop_front() {
    T* value = head_->slot(head_index_);
    --len_;
    Block* emptied = nullptr;
    if (++head_index_ == BLOCK_LEN || len_ == 0) {
      if (head_ == tail_) {
        head_index_ = tail_index_ = 0;  // the same block, from its start
      } else {
        emptied = head_;
        head_ = head_->next;
        head_index_ = 0;
      }
    }
    // The block goes back only after its last value is destroyed, panic or not.
    struct Recycle {
      SegmentQueue* q;
      Block* block;
      ~Recycle() {
        if (block != nullptr) q->recycle(block);
      }
    } recycle{this, emptied};
    core::destroy_at(value);
  }

  // Destroys every value, front first.
  void clear() {
    while (len_ != 0) pop_front();
  }

  void swap(SegmentQueue& other) noexcept {
    std::swap(head_, other.head_);
    std::swap(tail_, other.tail_);
    std::swap(head_index_, other.head_index_);
    std::swap(tail_index_, other.tail_index_);
    std::swap(len_, other.len_);
    std::swap(spare_, other.spare_);
  }

 private:
  void link_block() {
    Block* block = spare_ != nullptr ? std::exchange(spare_, nullptr) : new_block();
    block->next = nullptr;
    if (tail_ == nullptr) {
      head_ = block;
      head_index_ = 0;
    } else {
      tail_->next = block;
    }
    tail_ = block;
    tail_index_ = 0;
  }

  static Block* new_block() {
    return static_cast<Block*>(alloc::alloc::allocate_or_abort(alloc::alloc::Layout::of<Block>()));
  }
  static void free_block(Block* block) noexcept { __vorxc::__vorx_dealloc(block, sizeof(Block), alignof(Block)); }

  void recycle(Block* block) noexcept {
    if (spare_ == nullptr) spare_ = block;
    else free_block(block);
  }

  void free_blocks() noexcept {
    for (Block* b = head_; b != nullptr;) free_block(std::exchange(b, b->next));
    if (spare_ != nullptr) free_block(spare_);
    head_ = tail_ = spare_ = nullptr;
    head_index_ = tail_index_ = len_ = 0;
  }

  Block* head_ = nullptr;
  Block* tail_ = nullptr;
  usize head_index_ = 0;
  usize tail_index_ = 0;
  usize len_ = 0;
  Block* spare_ = nullptr;
};

}  // namespace vorx::sync::mpmc
