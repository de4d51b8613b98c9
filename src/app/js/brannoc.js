// Brannoc's page helpers. Injected once into every top-level document, in the application's
// own script world: the page's scripts can neither see nor replace anything here, while the
// DOM itself is shared with them.
(function () {
    'use strict';

    if (window.__brannoc) {
        return;
    }

    const HTML_NS = 'http://www.w3.org/1999/xhtml';

    // Elements written without an end tag.
    const VOID_ELEMENTS = new Set([
        'area', 'base', 'basefont', 'bgsound', 'br', 'col', 'embed', 'frame', 'hr', 'img',
        'input', 'keygen', 'link', 'meta', 'param', 'source', 'track', 'wbr',
    ]);

    // Elements whose text is written as it stands, without entities.
    const RAW_TEXT_ELEMENTS = new Set([
        'iframe', 'noembed', 'noframes', 'noscript', 'plaintext', 'script', 'style', 'xmp',
    ]);

    // An attribute value needs quotes when it holds a blank, a quote, an apostrophe, "<", ">",
    // "=" or a backtick.
    const NEEDS_QUOTES = /[\t\n\f\r "'<>=`]/;

    const TEXT_ENTITIES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '\u00a0': '&nbsp;' };
    const ATTRIBUTE_ENTITIES = { '&': '&amp;', '"': '&quot;', '\u00a0': '&nbsp;' };

    const TEXT_SPECIALS = /[&<>\u00a0]/;
    const TEXT_SPECIALS_ALL = /[&<>\u00a0]/g;
    const ATTRIBUTE_SPECIALS = /[&"\u00a0]/;
    const ATTRIBUTE_SPECIALS_ALL = /[&"\u00a0]/g;

    function escapeText(text) {
        return TEXT_SPECIALS.test(text)
            ? text.replace(TEXT_SPECIALS_ALL, (c) => TEXT_ENTITIES[c])
            : text;
    }

    function escapeAttributeValue(value) {
        return ATTRIBUTE_SPECIALS.test(value)
            ? value.replace(ATTRIBUTE_SPECIALS_ALL, (c) => ATTRIBUTE_ENTITIES[c])
            : value;
    }

    function serializeAttribute(attribute) {
        const value = attribute.value;
        if (value === '') {
            return attribute.name + '=""';
        }
        const escaped = escapeAttributeValue(value);
        return NEEDS_QUOTES.test(value)
            ? attribute.name + '="' + escaped + '"'
            : attribute.name + '=' + escaped;
    }

    function tagNameOf(element) {
        return element.namespaceURI === HTML_NS ? element.localName : element.tagName;
    }

    // Appends the serialized children of parent to html and returns the result. Strings are
    // joined with "+", which the engine keeps as cheap ropes until the end.
    function serializeChildren(parent, rawText, html) {
        const container = parent.localName === 'template' && parent.content ? parent.content : parent;
        for (let child = container.firstChild; child; child = child.nextSibling) {
            html = serializeNode(child, rawText, html);
        }
        return html;
    }

    function serializeNode(node, rawText, html) {
        switch (node.nodeType) {
            case Node.ELEMENT_NODE: {
                const tag = tagNameOf(node);
                html += '<' + tag;
                const attributes = node.attributes;
                for (let i = 0; i < attributes.length; ++i) {
                    html += ' ' + serializeAttribute(attributes[i]);
                }
                html += '>';
                const isHtml = node.namespaceURI === HTML_NS;
                if (isHtml && VOID_ELEMENTS.has(tag)) {
                    return html;
                }
                html = serializeChildren(node, isHtml && RAW_TEXT_ELEMENTS.has(tag), html);
                return html + '</' + tag + '>';
            }
            case Node.TEXT_NODE:
                return html + (rawText ? node.data : escapeText(node.data));
            case Node.CDATA_SECTION_NODE:
                return html + '<![CDATA[' + node.data + ']]>';
            case Node.COMMENT_NODE:
                return html + '<!--' + node.data + '-->';
            case Node.PROCESSING_INSTRUCTION_NODE:
                return html + '<?' + node.target + ' ' + node.data + '>';
            case Node.DOCUMENT_TYPE_NODE:
                return html + '<!DOCTYPE ' + node.name + '>';
            default:
                return html;
        }
    }

    // The inner HTML of an element in the classic form: lower-case tag names, attribute values
    // quoted only where they must be.
    function innerHtml(element) {
        return serializeChildren(element, false, '');
    }

    // Lays the page out now, so that its cost is known rather than paid before the next frame.
    function layOut() {
        const start = performance.now();
        void document.body.offsetHeight;
        return performance.now() - start;
    }

    // Tells this document apart from the next one loaded into the same page.
    const documentId = Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);

    Object.defineProperty(window, '__brannoc', {
        value: Object.freeze({
            innerHtml,
            // [document id, body HTML]
            readBody() {
                return [documentId, document.body ? innerHtml(document.body) : ''];
            },
            // Replaces the body, unless another document has replaced the one that was read.
            // [written, milliseconds of the layout that the write asked for]
            writeBody(expectedDocumentId, html) {
                if (expectedDocumentId !== '' && expectedDocumentId !== documentId) {
                    return [false, 0];
                }
                if (!document.body) {
                    return [false, 0];
                }
                document.body.innerHTML = html;
                return [true, layOut()];
            },
        }),
    });
})();
