#pragma once
// Rows in fixed-size chunks: growing never copies the rows already there, and
// a long list needs no single block of memory as large as itself. The
// recipient and exclusion lists and the records windows keep their rows this
// way.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <typename T>
class Chunked_Rows {
public:
    Chunked_Rows() = default;
    Chunked_Rows(Chunked_Rows &&other) noexcept
        : m_chunks(std::move(other.m_chunks)), m_size(std::exchange(other.m_size, 0))
    {
        other.m_chunks.clear();
    }
    Chunked_Rows &operator=(Chunked_Rows &&other) noexcept
    {
        if (this != &other) {
            m_chunks = std::move(other.m_chunks);
            other.m_chunks.clear();
            m_size = std::exchange(other.m_size, 0);
        }
        return *this;
    }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T &operator[](size_t i) { return m_chunks[i >> kShift][i & kMask]; }
    const T &operator[](size_t i) const { return m_chunks[i >> kShift][i & kMask]; }
    void push_back(T value)
    {
        if ((m_size >> kShift) == m_chunks.size())
            m_chunks.emplace_back(new T[kChunk]);
        (*this)[m_size++] = std::move(value);
    }
    // Keeps the first n rows.
    void truncate(size_t n)
    {
        for (size_t i = n; i < m_size; ++i)
            (*this)[i] = T{};
        m_size = std::min(n, m_size);
        m_chunks.resize((m_size + kMask) >> kShift);
    }
    void clear()
    {
        m_chunks.clear();
        m_size = 0;
    }
    // Removes, in one pass that keeps the order of the others, every row i
    // with drop[i] set; onDrop sees each row before it goes.
    template <typename F>
    void remove_flagged(const std::vector<char> &drop, F &&onDrop)
    {
        size_t out = 0;
        for (size_t in = 0; in < m_size; ++in) {
            if (in < drop.size() && drop[in]) {
                onDrop((*this)[in]);
                continue;
            }
            if (out != in)
                (*this)[out] = std::move((*this)[in]);
            ++out;
        }
        truncate(out);
    }

private:
    static constexpr size_t kShift = 13;
    static constexpr size_t kChunk = size_t(1) << kShift;
    static constexpr size_t kMask = kChunk - 1;
    std::vector<std::unique_ptr<T[]>> m_chunks;
    size_t m_size = 0;
};
