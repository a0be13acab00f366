/*
 * Keeps a texture's RGBA pixels in memory and creates the GL texture only when getName is called,
 * recording the GL context generation it was made in. Once qn::glContextGeneration moves on, the
 * old name belonged to a context that is gone, so getName uploads again and the destructor deletes
 * only a name from the current generation. Filter setters only mark the texture dirty; getName
 * applies the change on its next call.
 */
#include "framework/CCTexture2D.h"

#include <GL/glew.h>

#include "framework/CCGLProgram.h"
#include "framework/CCImage.h"
#include "framework/CCRendererGL.h"

namespace cocos2d {

CCTexture2D::~CCTexture2D() {
    // A name from an earlier context is not deleted in the current one.
    if (m_name && qn::glReady() && m_contextGeneration == qn::glContextGeneration()) ccGLDeleteTexture(m_name);
}

bool CCTexture2D::initWithImage(CCImage* image) {
    if (!image || !image->getData()) return false;
    return initWithData(image->getData(), image->getWidth(), image->getHeight(), image->isPremultipliedAlpha());
}

bool CCTexture2D::initWithData(const unsigned char* rgba, int width, int height, bool premultiplied) {
    if (!rgba || width <= 0 || height <= 0) return false;
    // Copies width*height*4 bytes, which rgba must hold; the product is taken in size_t, e.g. 100
    // by 50 gives 20000 bytes.
    return initWithData(std::vector<unsigned char>(rgba, rgba + (size_t)width * height * 4), width, height,
                        premultiplied);
}

bool CCTexture2D::initWithData(std::vector<unsigned char>&& rgba, int width, int height, bool premultiplied) {
    // Exactly four bytes per pixel, or nothing is changed.
    if (width <= 0 || height <= 0 || rgba.size() != (size_t)width * height * 4) return false;
    m_pixels = std::move(rgba);
    m_width = width;
    m_height = height;
    m_premultiplied = premultiplied;
    m_renderTarget = false;
    // Zero makes the next getName upload the new pixels.
    m_name = 0;
    return true;
}

bool CCTexture2D::initAsRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
    // Render targets keep no pixels; upload then passes nullptr, so GL reserves storage without
    // filling it.
    m_pixels.clear();
    m_width = width;
    m_height = height;
    m_premultiplied = true;
    m_renderTarget = true;
    m_name = 0;
    return true;
}

ccColor4B CCTexture2D::pixelAt(int x, int y) const {
    if (m_pixels.empty() || x < 0 || y < 0 || x >= m_width || y >= m_height) return ccColor4B{0, 0, 0, 0};
    // Rows are m_width*4 bytes long, e.g. x 3, y 2 at width 10 start at (2*10+3)*4 = 92.
    const unsigned char* p = &m_pixels[((size_t)y * m_width + x) * 4];
    return ccColor4B{p[0], p[1], p[2], p[3]};
}

unsigned int CCTexture2D::getName() {
    if (!qn::glReady()) return 0;
    if (!m_name || m_contextGeneration != qn::glContextGeneration()) upload();
    // m_name stays 0 when upload returned early on a zero size.
    if (m_filterDirty && m_name) {
        ccGLBindTexture2D(m_name);
        GLint filter = m_linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        m_filterDirty = false;
    }
    return m_name;
}

void CCTexture2D::upload() {
    if (m_width <= 0 || m_height <= 0) return;
    GLuint name = 0;
    glGenTextures(1, &name);
    m_name = name;
    m_contextGeneration = qn::glContextGeneration();
    ccGLBindTexture2D(m_name);
    // RGBA rows are always a multiple of four bytes, so alignment 4 reads tightly packed rows.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    GLint filter = m_linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 m_pixels.empty() ? nullptr : m_pixels.data());
    // The filters were just set above, so a pending change is already applied.
    m_filterDirty = false;
}

void CCTexture2D::setAntiAliasTexParameters() {
    // Marks dirty only on an actual change, sparing getName a rebind.
    if (!m_linear) m_filterDirty = true;
    m_linear = true;
}

void CCTexture2D::setAliasTexParameters() {
    if (m_linear) m_filterDirty = true;
    m_linear = false;
}

} // namespace cocos2d
