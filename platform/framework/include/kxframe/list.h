// Doubly linked lists walked by POSITION.
#pragma once

#include <kxframe/exception.h>

/// A position stays valid until its own element is removed. Reading through a null position, or from an empty list,
/// throws the invalid-argument exception.
template <class T, class Argument = const T&>
class CList : public CObject
{
public:
    explicit CList([[maybe_unused]] INT_PTR blockSize = 10) {}
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    POSITION GetHeadPosition() const { return positionOf(m_head); }
    POSITION GetTailPosition() const { return positionOf(m_tail); }
    T& GetAt(POSITION position) const { return nodeAt(position).value; }
    T& GetHead() const { return GetAt(GetHeadPosition()); }
    T& GetTail() const { return GetAt(GetTailPosition()); }

    /// Return the element at `position` and move the position on.
    T& GetNext(POSITION& position) const { return GetAt(std::exchange(position, positionOf(nodeAt(position).next))); }
    T& GetPrev(POSITION& position) const { return GetAt(std::exchange(position, positionOf(nodeAt(position).prev))); }

    POSITION AddHead(Argument value) { return link(nullptr, m_head, value); }
    POSITION AddTail(Argument value) { return link(m_tail, nullptr, value); }
    /// In front of the element at `position`; a null position adds at the head.
    POSITION InsertBefore(POSITION position, Argument value)
    {
        if (!position)
            return AddHead(value);
        Node& next = nodeAt(position);
        return link(next.prev, &next, value);
    }

    void RemoveAt(POSITION position)
    {
        const std::unique_ptr<Node> node(&nodeAt(position));
        (node->prev ? node->prev->next : m_head) = node->next;
        (node->next ? node->next->prev : m_tail) = node->prev;
        --m_count;
    }
    T RemoveHead() { return take(GetHeadPosition()); }
    T RemoveTail() { return take(GetTailPosition()); }
    void RemoveAll()
    {
        while (m_head)
            RemoveAt(GetHeadPosition());
    }

    /// The first equal element; null when there is none.
    POSITION Find(Argument value) const
    {
        Node* node = m_head;
        while (node && !(node->value == value))
            node = node->next;
        return positionOf(node);
    }

private:
    struct Node
    {
        Node* prev;
        Node* next;
        T value;
    };

    static POSITION positionOf(Node* node) { return reinterpret_cast<POSITION>(node); }
    static Node& nodeAt(POSITION position)
    {
        if (!position)
            AfxThrowInvalidArgException();
        return *reinterpret_cast<Node*>(position);
    }

    POSITION link(Node* prev, Node* next, Argument value)
    {
        Node* node = new Node{prev, next, T(value)};
        (prev ? prev->next : m_head) = node;
        (next ? next->prev : m_tail) = node;
        ++m_count;
        return positionOf(node);
    }

    T take(POSITION position)
    {
        T value = std::move(GetAt(position));
        RemoveAt(position);
        return value;
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    INT_PTR m_count = 0;
};

using CPtrList = CList<void*>;
using CObList = CList<CObject*>;
using CStringList = CList<CString>;
