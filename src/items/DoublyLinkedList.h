// An ordered chain of elements linked both ways, behind every item stack: it adds at either end,
// removes an element found by identity and walks from head to tail or from tail to head. The list
// owns its nodes, never the elements (items live in the scene).
#pragma once

#include <cassert>
#include <cstddef>
#include <iterator>
#include <utility>

namespace gf {

template <class T>
struct DoublyNode {
    explicit DoublyNode(T data) : Data(std::move(data)) {}

    T Data;
    DoublyNode* Previous = nullptr;  // towards the head
    DoublyNode* Next = nullptr;      // towards the tail
};

template <class T>
class DoublyLinkedList {
  public:
    using Node = DoublyNode<T>;

    // Walks the chain lazily: each step follows the link of the node it stands on, `Next` when
    // walking forwards, `Previous` backwards.
    template <bool Forward>
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        Iterator() = default;
        explicit Iterator(const Node* node) : _node(node) {}

        reference operator*() const { return _node->Data; }
        pointer operator->() const { return &_node->Data; }
        Iterator& operator++() {
            _node = Forward ? _node->Next : _node->Previous;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator&) const = default;

      private:
        const Node* _node = nullptr;
    };

    using ForwardIterator = Iterator<true>;
    using BackIterator = Iterator<false>;

    // The elements from tail to head, for range-for.
    class BackRange {
      public:
        explicit BackRange(const Node* tail) : _tail(tail) {}
        BackIterator begin() const { return BackIterator(_tail); }
        BackIterator end() const { return BackIterator(); }

      private:
        const Node* _tail;
    };

    DoublyLinkedList() = default;
    DoublyLinkedList(const DoublyLinkedList&) = delete;
    DoublyLinkedList& operator=(const DoublyLinkedList&) = delete;
    ~DoublyLinkedList() { Clear(); }

    int Count() const { return _count; }
    bool IsEmpty() const { return _count == 0; }

    // The first element; the list must not be empty.
    const T& Head() const {
        assert(_head != nullptr && "Head of an empty list");
        return _head->Data;
    }
    // The last element; the list must not be empty.
    const T& Tail() const {
        assert(_tail != nullptr && "Tail of an empty list");
        return _tail->Data;
    }

    // Appends at the tail.
    void Add(T data) {
        Node* node = new Node(std::move(data));
        if (_head == nullptr) {
            _head = node;
        } else {
            _tail->Next = node;
            node->Previous = _tail;
        }
        _tail = node;
        ++_count;
    }

    // Inserts before the head.
    void AddFirst(T data) {
        Node* node = new Node(std::move(data));
        node->Next = _head;
        if (_count != 0) {
            _head->Previous = node;
        } else {
            _tail = node;
        }
        _head = node;
        ++_count;
    }

    // Removes the occurrence of `data` nearest the head; false if there is none.
    bool Remove(const T& data) {
        for (Node* node = _head; node != nullptr; node = node->Next) {
            if (!(node->Data == data))
                continue;
            if (node->Next != nullptr) {
                node->Next->Previous = node->Previous;
            } else {
                _tail = node->Previous;
            }
            if (node->Previous != nullptr) {
                node->Previous->Next = node->Next;
            } else {
                _head = node->Next;
            }
            --_count;
            delete node;
            return true;
        }
        return false;
    }

    void Clear() {
        for (Node* node = _head; node != nullptr;) {
            Node* next = node->Next;
            delete node;
            node = next;
        }
        _head = nullptr;
        _tail = nullptr;
        _count = 0;
    }

    bool Contains(const T& data) const {
        for (const Node* node = _head; node != nullptr; node = node->Next) {
            if (node->Data == data)
                return true;
        }
        return false;
    }

    // Head to tail.
    ForwardIterator begin() const { return ForwardIterator(_head); }
    ForwardIterator end() const { return ForwardIterator(); }
    // Tail to head.
    BackRange BackEnumerator() const { return BackRange(_tail); }

  private:
    Node* _head = nullptr;
    Node* _tail = nullptr;
    int _count = 0;
};

}  // namespace gf
