#pragma once
// The models of a project by id. Exported projects number their models from 1 upwards with few
// gaps, so ids up to kDenseLimit live in a plain array (one look-up is one read); larger ids, which
// only damaged or hand-made files hold, go to a hash map.

#include <cstddef>
#include <unordered_map>
#include <vector>

class QNModel;

class QNModelIdTable {
public:
    /// Ids below this are kept in the array (which grows to the largest such id seen).
    static constexpr unsigned int kDenseLimit = 1u << 20;

    QNModel* find(unsigned int id) const {
        if (id < m_dense.size()) return m_dense[id];
        if (id < kDenseLimit || m_sparse.empty()) return nullptr;
        auto it = m_sparse.find(id);
        return it == m_sparse.end() ? nullptr : it->second;
    }
    bool contains(unsigned int id) const { return find(id) != nullptr; }
    /// Stores `model` under `id`, replacing what was there.
    void set(unsigned int id, QNModel* model);
    /// Forgets `id` (nothing when absent).
    void erase(unsigned int id);
    std::size_t size() const { return m_size; }
    void clear();
    /// Calls `visit` with every model, dense ids first in ascending order.
    template <typename Visit> void forEach(Visit visit) const {
        for (QNModel* model : m_dense)
            if (model) visit(model);
        for (const auto& entry : m_sparse) visit(entry.second);
    }

private:
    std::vector<QNModel*> m_dense;
    std::unordered_map<unsigned int, QNModel*> m_sparse;
    std::size_t m_size = 0;
};
