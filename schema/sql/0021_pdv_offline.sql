-- Offline registers: each one sells against a database of its own, reached
-- by ip and nomedb, and is kept in step by the synchronisation program.
ALTER TABLE caixa ADD COLUMN ip varchar(15);
ALTER TABLE caixa ADD COLUMN pdvoffline boolean DEFAULT false;
ALTER TABLE caixa ADD COLUMN nomedb varchar(50);
ALTER TABLE caixa ADD COLUMN codmovimentoacumulado integer;

-- Version vector: in a register database, its own caixa row holds for every
-- exported table the last change-log id it has received. -1 = never loaded.
ALTER TABLE caixa ADD COLUMN versao_configuracao integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN versao_configuracao2 integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN versao_configuracaonfce integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN versao_funcionario integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN versao_modeloserie integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN versao_caixa integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN versao_regimetributario integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN versao_emitente integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN versao_cliente integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN versao_planoconta integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN versao_formapagamento integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN versao_cfop integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN versao_aliquotaecf integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN versao_setor integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN versao_grupo integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN versao_produto integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN versao_codigobarra integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN versao_produtoorigemfinal integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN versao_promocao integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN versao_promocaoproduto integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN ultimaatualizacao timestamp without time zone DEFAULT now();

-- Flags of the rows still to be collected from a register.
ALTER TABLE movimentoacumulado ADD COLUMN exportado boolean DEFAULT false;
ALTER TABLE venda ADD COLUMN sincronizado boolean DEFAULT false;
ALTER TABLE venda ADD COLUMN codmovimentoacumulado integer;
ALTER TABLE operadordecaixa ADD COLUMN offline boolean DEFAULT false;
ALTER TABLE operadordecaixa ADD COLUMN exportado boolean DEFAULT false;

-- These two had no single-column key, and the change logs need one.
ALTER TABLE produtoorigemfinal ADD COLUMN id serial;
ALTER TABLE produtoorigemfinal ADD CONSTRAINT produtoorigemfinal_pkey PRIMARY KEY (id);
ALTER TABLE promocaoproduto ADD COLUMN id serial;
ALTER TABLE promocaoproduto ADD CONSTRAINT promocaoproduto_pkey PRIMARY KEY (id);
