/*
 * Keeps size() exact by counting only slots that go from empty to filled and back, so storing a
 * new model under an id already in use never changes it; a null model erases the id.
 */
#include "model/QNModelIdTable.h"

#include <algorithm>

void QNModelIdTable::set(unsigned int id, QNModel* model) {
    if (!model) {
        erase(id);
        return;
    }
    if (id < kDenseLimit) {
        if (id >= m_dense.size()) {
            // Grows to at least id + 1 and at least double the current size, capped at
            // kDenseLimit: with 6 slots, id 10 gives max(11, 12) = 12 slots.
            const std::size_t grown = std::max<std::size_t>((std::size_t)id + 1, m_dense.size() * 2);
            m_dense.resize(std::min<std::size_t>(kDenseLimit, grown), nullptr);
        }
        if (!m_dense[id]) ++m_size;
        m_dense[id] = model;
        return;
    }
    if (m_sparse.insert_or_assign(id, model).second) ++m_size;
}

void QNModelIdTable::erase(unsigned int id) {
    if (id < kDenseLimit) {
        if (id < m_dense.size() && m_dense[id]) {
            m_dense[id] = nullptr;
            --m_size;
        }
        return;
    }
    m_size -= m_sparse.erase(id);
}

void QNModelIdTable::clear() {
    m_dense.clear();
    m_sparse.clear();
    m_size = 0;
}
