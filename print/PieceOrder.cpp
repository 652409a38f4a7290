#include "print/PieceOrder.h"

#include <algorithm>

namespace {
// A box and a box's edges overlap. Boxes here are never empty, so this is QRectF::intersects
// without its normalising.
struct Edges {
    double dLeft, dTop, dRight, dBottom;
};
bool Touch(const QRectF& a, const Edges& b) {
    return a.left() < b.dRight && b.dLeft < a.right() && a.top() < b.dBottom && b.dTop < a.bottom();
}
} // namespace

CPieceOrder::CPieceOrder(double dDpi, int nWidth, int nHeight)
    // Squares of a quarter inch: a cell of the sheet reaches into a few of them.
    : m_dPerSquare(4 / dDpi),
      m_nSquaresX(std::clamp(static_cast<int>(std::max(nWidth, 1) * m_dPerSquare) + 1, 1, 256)),
      m_nSquaresY(std::clamp(static_cast<int>(std::max(nHeight, 1) * m_dPerSquare) + 1, 1, 256)),
      m_squares(static_cast<size_t>(m_nSquaresX * m_nSquaresY)) {}

void CPieceOrder::SquaresOf(const QRectF& box, int& nLeft, int& nTop, int& nRight, int& nBottom) const {
    // Clamped first, so that a box far off the page, even past what an int holds, lands on the edge.
    auto square = [this](double d, int nCount) {
        return static_cast<int>(std::clamp(d * m_dPerSquare, 0.0, static_cast<double>(nCount - 1)));
    };
    nLeft = square(box.left(), m_nSquaresX);
    nRight = square(box.right(), m_nSquaresX);
    nTop = square(box.top(), m_nSquaresY);
    nBottom = square(box.bottom(), m_nSquaresY);
}

int CPieceOrder::Hold(Kind kind, const QRectF& box, int nKey, double dLine) {
    const int nKind = kind == Kind::Fill ? 0 : 1;
    Piece piece;
    piece.box = box;
    piece.nKey = nKey;
    piece.dLine = dLine;
    int nLeft, nTop, nRight, nBottom;
    SquaresOf(box, nLeft, nTop, nRight, nBottom);
    // Apart from the box, so that the search below keeps them at hand.
    const Edges edges{box.left(), box.top(), box.right(), box.bottom()};
    // The highest layer with a piece this one touches: it must come after that piece. Inside
    // that layer, pieces of one key go out together, and a piece that touches one of another
    // key goes out after it.
    int nAfter = -1;
    int nTier = 0;
    for (int sy = nTop; sy <= nBottom; ++sy)
        for (int sx = nLeft; sx <= nRight; ++sx)
            for (int id : m_squares[static_cast<size_t>(sy * m_nSquaresX + sx)]) {
                const Piece& p = m_pieces[static_cast<size_t>(id)];
                if (p.nLayer < nAfter || !Touch(p.box, edges))
                    continue;
                const int nAbove = p.nTier + (p.nKey != nKey ? 1 : 0);
                if (p.nLayer > nAfter) {
                    nAfter = p.nLayer;
                    nTier = nAbove;
                } else {
                    nTier = std::max(nTier, nAbove);
                }
            }
    if (nAfter < 0) {
        piece.nLayer = nKind;
    } else if (nAfter % 2 == nKind) {
        piece.nLayer = nAfter;
        piece.nTier = nTier;
    } else {
        piece.nLayer = nAfter + 1;
    }
    if (piece.nLayer >= m_nLayers) {
        m_nLayers = piece.nLayer + 1;
        if (m_layers.size() < static_cast<size_t>(m_nLayers))
            m_layers.resize(static_cast<size_t>(m_nLayers));
    }
    const int nId = static_cast<int>(m_pieces.size());
    m_layers[static_cast<size_t>(piece.nLayer)].push_back(nId);
    m_pieces.push_back(piece);
    for (int sy = nTop; sy <= nBottom; ++sy)
        for (int sx = nLeft; sx <= nRight; ++sx) {
            const int nSquare = sy * m_nSquaresX + sx;
            std::vector<int>& square = m_squares[static_cast<size_t>(nSquare)];
            if (square.empty())
                m_usedSquares.push_back(nSquare);
            square.push_back(nId);
        }
    return piece.nLayer;
}

void CPieceOrder::KeysOf(const std::vector<int>& layer, int nTier) {
    m_keys.clear();
    for (int id : layer) {
        const Piece& p = m_pieces[static_cast<size_t>(id)];
        if (p.nTier == nTier && std::find(m_keys.begin(), m_keys.end(), p.nKey) == m_keys.end())
            m_keys.push_back(p.nKey);
    }
}

int CPieceOrder::TiersOf(const std::vector<int>& layer) const {
    int nTiers = 0;
    for (int id : layer)
        nTiers = std::max(nTiers, m_pieces[static_cast<size_t>(id)].nTier + 1);
    return nTiers;
}

void CPieceOrder::Order(std::vector<int>& ordered, std::vector<Run>& runs) {
    ordered.clear();
    runs.clear();
    for (int l = 0; l < m_nLayers; ++l) {
        const std::vector<int>& layer = m_layers[static_cast<size_t>(l)];
        const Kind kind = l % 2 == 0 ? Kind::Fill : Kind::Text;
        const int nTiers = TiersOf(layer);
        for (int nTier = 0; nTier < nTiers; ++nTier) {
            KeysOf(layer, nTier);
            for (int nKey : m_keys) {
                const Piece* pLast = nullptr;
                for (int id : layer) {
                    const Piece& p = m_pieces[static_cast<size_t>(id)];
                    if (p.nTier != nTier || p.nKey != nKey)
                        continue;
                    if (!pLast || pLast->dLine != p.dLine)
                        runs.push_back(Run{kind, l, nKey, static_cast<int>(ordered.size()), 0});
                    ordered.push_back(id);
                    ++runs.back().nCount;
                    pLast = &p;
                }
            }
        }
    }
}

void CPieceOrder::Clear() {
    for (int l = 0; l < m_nLayers; ++l)
        m_layers[static_cast<size_t>(l)].clear();
    m_nLayers = 0;
    for (int nSquare : m_usedSquares)
        m_squares[static_cast<size_t>(nSquare)].clear();
    m_usedSquares.clear();
    m_pieces.clear();
}
