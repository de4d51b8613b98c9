// Brannoc's page helpers. Injected once into every top-level document, in the application's
// own script world: the page's scripts can neither see nor replace anything here, while the
// DOM itself is shared with them.
//
// The file is a function: the window calls it with the rules it shares with the core's
// conversion of the engine's own markup (the characters that make an attribute value quoted
// in the classic form), so that those rules are written in one place.
(function (classicQuotedCharacters) {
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

    // An attribute value needs quotes when it is empty or holds one of these characters.
    const NEEDS_QUOTES = new RegExp(
        '[' + classicQuotedCharacters.replace(/[\\\]^-]/g, '\\$&') + ']');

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

    // The system clock as the program reads it, in milliseconds.
    function now() {
        return performance.timeOrigin + performance.now();
    }

    // Lays the page out now, so that its cost is known rather than paid before the next frame.
    function layOut() {
        const start = performance.now();
        void document.body.offsetHeight;
        return performance.now() - start;
    }

    // Tells this document apart from the next one loaded into the same page.
    const documentId = Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);

    // Insertions are placed by positions taken from the body as it was last read or written
    // here; any other change since (a page script, the player's mouse over a highlighting
    // element) makes them unsafe. The generation counts our own reads and writes.
    let generation = 0;
    let watchedBody = null;
    let changed = true;
    const watcher = new MutationObserver(() => {
        changed = true;
    });

    function watchBody() {
        watcher.disconnect();
        watchedBody = document.body;
        changed = false;
        ++generation;
        if (watchedBody) {
            watcher.observe(watchedBody, {
                childList: true, subtree: true, attributes: true, characterData: true,
            });
        }
    }

    function bodyUnchangedSince(expectedGeneration) {
        if (watcher.takeRecords().length > 0) {
            changed = true;
        }
        return !changed && generation === expectedGeneration && watchedBody !== null &&
            watchedBody === document.body;
    }

    function afterOwnChange(exact) {
        watcher.takeRecords();
        changed = !exact;
        ++generation;
    }

    const RAW_TEXT_SELECTOR = Array.from(RAW_TEXT_ELEMENTS).join(',');

    // Whether the engine's own serialization can be read token by token: no comment holds
    // "-->", no processing instruction, and no element with raw text holds its own end tag or
    // child elements; template contents, which the engine writes too, included.
    function nativeFormIsReadable(root) {
        const odd = document.createNodeIterator(
            root, NodeFilter.SHOW_COMMENT | NodeFilter.SHOW_PROCESSING_INSTRUCTION);
        for (let node = odd.nextNode(); node; node = odd.nextNode()) {
            if (node.nodeType !== Node.COMMENT_NODE || node.data.includes('-->')) {
                return false;
            }
        }
        for (const element of root.querySelectorAll(RAW_TEXT_SELECTOR)) {
            if (element.firstElementChild ||
                element.textContent.includes('</' + tagNameOf(element) + '>')) {
                return false;
            }
        }
        for (const template of root.querySelectorAll('template')) {
            if (template.content && !nativeFormIsReadable(template.content)) {
                return false;
            }
        }
        return true;
    }

    // Where an insertion goes: the anchor element (or the body), then past units UTF-16 units
    // of text and comments. Null when the page is not as the positions say.
    function placeOf(body, elements, anchorIndex, afterAnchor, anchorName, units) {
        let parent;
        let node;
        if (anchorIndex < 0) {
            parent = body;
            node = body.firstChild;
        } else {
            const anchor = elements[anchorIndex];
            if (!anchor || tagNameOf(anchor) !== anchorName) {
                return null;
            }
            parent = afterAnchor ? anchor.parentNode : anchor;
            node = afterAnchor ? anchor.nextSibling : anchor.firstChild;
        }
        let left = units;
        while (left > 0) {
            if (!node) {
                return null;
            }
            if (node.nodeType === Node.TEXT_NODE) {
                if (left < node.data.length) {
                    return { parent, before: node, split: left };
                }
                left -= node.data.length;
            } else if (node.nodeType === Node.COMMENT_NODE) {
                left -= 7 + node.data.length;
                if (left < 0) {
                    return null;
                }
            } else {
                return null;
            }
            node = node.nextSibling;
        }
        return { parent, before: node, split: 0 };
    }

    // A body of our own, never shown, to parse pieces in: parsing there is what writing the
    // whole body does (innerHTML, so scripts in a piece do not run).
    let probe = null;
    const END_MARK = 'brannoc-end';

    // The nodes of a piece of markup parsed as the body's parser parses it at that place when
    // the whole body is written (the same parser under the same open elements, and nothing
    // left open after it), and whether they read back as the piece. Null where that cannot be
    // made sure of.
    function parsedIn(body, parent, fragment) {
        const isHtml = parent.namespaceURI === HTML_NS;
        const name = tagNameOf(parent);
        if (isHtml && (RAW_TEXT_ELEMENTS.has(name) || name === 'template')) {
            return null;
        }
        const chain = [];
        for (let node = parent; node !== body; node = node.parentNode) {
            if (!node || node.nodeType !== Node.ELEMENT_NODE) {
                return null;
            }
            chain.push(node);
        }
        chain.reverse();
        if (!probe) {
            probe = document.createElement('body');
        }
        let open = '';
        for (const element of chain) {
            open += '<' + tagNameOf(element) + '>';
        }
        const target = probe;
        target.innerHTML = open + fragment + '<!--' + END_MARK + '-->';
        // Each element of the chain holds the next one alone; the last one the piece and mark.
        let holder = target;
        for (const element of chain) {
            const child = holder.firstChild;
            if (!child || child !== holder.lastChild || child.nodeType !== Node.ELEMENT_NODE ||
                child.namespaceURI !== element.namespaceURI ||
                tagNameOf(child) !== tagNameOf(element)) {
                target.textContent = '';
                return null;
            }
            holder = child;
        }
        const mark = holder.lastChild;
        if (!mark || mark.nodeType !== Node.COMMENT_NODE || mark.data !== END_MARK) {
            target.textContent = '';
            return null;
        }
        holder.removeChild(mark);
        const markup = serializeChildren(holder, false, '');
        const nodes = document.createDocumentFragment();
        while (holder.firstChild) {
            nodes.appendChild(holder.firstChild);
        }
        target.textContent = '';
        return { nodes, exact: markup === fragment };
    }

    // Inserts every piece, or nothing. Null if nothing was inserted, else whether every piece
    // reads back exactly as it was given.
    function insertAll(body, elementCount, insertions) {
        const elements = body.getElementsByTagName('*');
        if (elements.length !== elementCount) {
            return null;
        }
        // Every place found and every piece parsed before anything changes.
        const planned = [];
        let exact = true;
        for (const [anchorIndex, afterAnchor, anchorName, units, fragment] of insertions) {
            const place = placeOf(body, elements, anchorIndex, afterAnchor, anchorName, units);
            const parsed = place && parsedIn(body, place.parent, fragment);
            if (!parsed) {
                return null;
            }
            exact = exact && parsed.exact;
            planned.push([place, parsed.nodes]);
        }
        // From the last, so that a split text keeps the earlier places where they were.
        for (let i = planned.length - 1; i >= 0; --i) {
            const [place, nodes] = planned[i];
            const before = place.split > 0 ? place.before.splitText(place.split) : place.before;
            place.parent.insertBefore(nodes, before);
        }
        return exact;
    }

    function replaceBody(html) {
        document.body.innerHTML = html;
        afterOwnChange(false);
    }

    // Read through the prototypes: a form's named inputs shadow its own properties.
    const formAction = Object.getOwnPropertyDescriptor(HTMLFormElement.prototype, 'action').get;
    const formElements =
        Object.getOwnPropertyDescriptor(HTMLFormElement.prototype, 'elements').get;
    const hasAttribute = Element.prototype.hasAttribute;

    function leadsTo(address, host) {
        try {
            const url = new URL(address);
            return (url.protocol === 'http:' || url.protocol === 'https:') &&
                url.host.toLowerCase() === host;
        } catch (e) {
            return false;
        }
    }

    // Whether the form, and every control that sends it somewhere of its own, posts to host.
    function postsOnlyTo(form, host) {
        if (!form || !leadsTo(formAction.call(form), host)) {
            return false;
        }
        return Array.prototype.every.call(formElements.call(form), (control) =>
            !hasAttribute.call(control, 'formaction') || leadsTo(control.formAction, host));
    }

    // Sets saved values as the inputs' value properties, never as attributes, so that no
    // style sheet, body read or copy sees them, with the events typing would raise. An input
    // is taken only while it is what the core found in the text: the expected type, in a form
    // that posts to the expected host. Returns how many were set.
    function fillInputs(fills) {
        const inputs = document.body.getElementsByTagName('input');
        let filled = 0;
        for (const fill of fills) {
            const input = inputs[fill.index];
            if (!input || input.type !== fill.type || !postsOnlyTo(input.form, fill.host)) {
                continue;
            }
            input.value = fill.value;
            input.dispatchEvent(new Event('input', { bubbles: true }));
            input.dispatchEvent(new Event('change', { bubbles: true }));
            ++filled;
        }
        return filled;
    }

    Object.defineProperty(window, '__brannoc', {
        value: Object.freeze({
            innerHtml,
            // [document id, body in the engine's own form, its element count, whether that
            // form can be read token by token, generation, start time, end time]
            readBody() {
                const start = now();
                watchBody();
                const body = document.body;
                if (!body) {
                    return [documentId, '', 0, true, generation, start, now()];
                }
                const html = body.innerHTML;
                const count = body.getElementsByTagName('*').length;
                const readable = nativeFormIsReadable(body);
                return [documentId, html, count, readable, generation, start, now()];
            },
            // [document id, body in the classic form, generation, start time, end time]
            readBodyClassic() {
                const start = now();
                watchBody();
                const html = document.body ? innerHtml(document.body) : '';
                return [documentId, html, generation, start, now()];
            },
            // Replaces the body, unless another document has replaced the one that was read.
            // [written, layout milliseconds, start time, time written]
            writeBody(expectedDocumentId, html) {
                const start = now();
                if (expectedDocumentId !== '' && expectedDocumentId !== documentId) {
                    return [false, 0, start, start];
                }
                if (!document.body) {
                    return [false, 0, start, start];
                }
                replaceBody(html);
                const written = now();
                return [true, layOut(), start, written];
            },
            // Fills saved values into the document read, given as a JSON list of
            // {index, type, host, value}; -1 when another document is shown.
            fillInputs(expectedDocumentId, fillsJson) {
                if ((expectedDocumentId !== '' && expectedDocumentId !== documentId) ||
                    !document.body) {
                    return -1;
                }
                return fillInputs(JSON.parse(fillsJson));
            },
            // Inserts the pieces in place if the body is still as read at that generation.
            // [what was done: 'inserted', 'refused' (nothing changed) or 'elsewhere' (another
            // document is shown), layout milliseconds, whether the body now reads exactly as
            // the pieces were given, start time, time written]
            insertIntoBody(expectedDocumentId, expectedGeneration, elementCount, insertions) {
                const start = now();
                if (expectedDocumentId !== documentId || !document.body) {
                    return ['elsewhere', 0, false, start, start];
                }
                const exact = bodyUnchangedSince(expectedGeneration)
                    ? insertAll(document.body, elementCount, insertions)
                    : null;
                if (exact === null) {
                    return ['refused', 0, false, start, now()];
                }
                afterOwnChange(exact);
                const written = now();
                return ['inserted', layOut(), exact, start, written];
            },
        }),
    });
})
