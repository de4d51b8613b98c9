// Hands a login that the player typed and sent from a form to the program, so that it can offer
// to remember it once the game lets the mage in. Runs in the application's own script world,
// after qwebchannel.js: the page's scripts see neither the channel nor the values read here,
// and nothing is kept in the page. Only the player's own typing and sending count: the
// browser marks those events trusted, never one that a script raises, and a value a script
// set after the typing is not the one typed.
(function () {
    'use strict';

    if (window.__brannocLogins || typeof QWebChannel !== 'function') {
        return;
    }
    Object.defineProperty(window, '__brannocLogins', { value: true });

    // Called through the prototypes: a form's named inputs shadow its own properties.
    const getAttribute = Element.prototype.getAttribute;
    const hasAttribute = Element.prototype.hasAttribute;
    const formElements =
        Object.getOwnPropertyDescriptor(HTMLFormElement.prototype, 'elements').get;

    // Each password box as the player's last keystroke left it.
    const typed = new WeakMap();

    let logins = null;
    let connecting = false;
    // One client per transport: a second would take the first one's answers.
    function connect() {
        if (!connecting && window.qt && qt.webChannelTransport) {
            connecting = true;
            new QWebChannel(qt.webChannelTransport, (channel) => {
                logins = channel.objects.logins;
                window.__brannocLoginsReady = true;
            });
        }
    }

    function resolved(address) {
        try {
            return new URL(address === null ? '' : address, document.baseURI).href;
        } catch (e) {
            return '';
        }
    }

    function isTextBox(input) {
        const type = (getAttribute.call(input, 'type') || 'text').toLowerCase();
        return type === 'text';
    }

    // The text box that follows the "Mage " label, as the login filler finds it.
    function nameInput(form) {
        const walker = document.createTreeWalker(form, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
        let labelSeen = false;
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            if (node.nodeType === Node.TEXT_NODE) {
                labelSeen = labelSeen || /mage /i.test(node.data);
            } else if (labelSeen && node.localName === 'input' && isTextBox(node)) {
                return node;
            }
        }
        return null;
    }

    function isPasswordBox(element) {
        return element instanceof HTMLInputElement && element.type === 'password';
    }

    function onInput(event) {
        if (event.isTrusted && isPasswordBox(event.target)) {
            typed.set(event.target, event.target.value);
        }
    }

    function onSubmit(event) {
        const form = event.target;
        if (!logins || !event.isTrusted || !(form instanceof HTMLFormElement)) {
            return;
        }
        // The password box the form sends, wherever it stands in the page.
        const password = Array.prototype.find.call(formElements.call(form), isPasswordBox);
        if (!password || password.value === '' || typed.get(password) !== password.value) {
            return;
        }
        const submitter = event.submitter;
        const target = submitter && hasAttribute.call(submitter, 'formaction')
            ? getAttribute.call(submitter, 'formaction')
            : getAttribute.call(form, 'action');
        const name = nameInput(form);
        logins.loginSent(document.URL, resolved(target), name ? name.value : '', password.value);
    }

    connect();
    document.addEventListener('DOMContentLoaded', connect);
    window.addEventListener('input', onInput, true);
    window.addEventListener('submit', onSubmit, true);
})();
